/*
 * Raises a grade and scales a panel value without leaving the 32-bit range, by testing for the top
 * first or by clamping a 64-bit result.
 */
#include "game/progress/grade_arithmetic.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

}  // namespace

bool isTopGrade(std::int32_t grade) {
  return grade == kHighest;
}

std::int32_t upgradedGrade(std::int32_t grade) {
  return isTopGrade(grade) ? grade : grade + 1;
}

// Multiplying before dividing keeps the fraction: 5 × 3/2 is 15/2, so 7, where 3/2 taken first
// would give 5.
std::int32_t panelFigure(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
  assert(denominator >= 1);
  // |value × numerator| < 2^62: no 64-bit product overflows.
  const std::int64_t product = std::int64_t{value} * numerator / denominator;
  return static_cast<std::int32_t>(std::clamp(product, kLowest, kHighest));
}

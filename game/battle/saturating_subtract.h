#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

/// `value` − `amount`, worked in 64 bits and held within the 32-bit range:
/// the stored blood and the grades behind a hit's damage are not validated,
/// and a subtraction past the range must not wrap round to a full bar.
inline std::int32_t saturatingSubtract(std::int32_t value, std::int32_t amount) {
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t result = std::int64_t{value} - amount;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(result, Limits::min(), Limits::max()));
}

#include "engine/base/real_from_chars.h"

#include <fast_float/fast_float.h>

#include <cmath>

namespace engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// fast_float reads a number too large or too small for the type as infinity
// or zero; from_chars calls that out of range and leaves the value alone.
bool outOfRange(const char* first, const char* end, double parsed) {
  const char* body = first != end && *first == '-' ? first + 1 : first;
  if (body == end || !(isDigit(*body) || *body == '.')) return false;  // "inf", "nan"
  if (std::isinf(parsed)) return true;
  if (parsed != 0.0) return false;
  for (const char* p = body; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '1' && *p <= '9') return true;
  }
  return false;
}

template <class Real>
std::from_chars_result parse(const char* first, const char* last, Real& value) {
  Real parsed{};
  const fast_float::from_chars_result result =
      fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
  if (result.ec != std::errc{}) return {first, std::errc::invalid_argument};
  if (outOfRange(first, result.ptr, static_cast<double>(parsed)))
    return {result.ptr, std::errc::result_out_of_range};
  value = parsed;
  return {result.ptr, std::errc{}};
}

}  // namespace

std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  return parse(first, last, value);
}

std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
  return parse(first, last, value);
}

}  // namespace engine

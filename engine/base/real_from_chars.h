#pragma once

#include <charconv>

namespace engine {

/// std::from_chars for floating point in the general format, the same on
/// every platform (the browser build's standard library has none), and
/// independent of the locale: fast_float's reading of the longest prefix of
/// [first, last) that spells a decimal real, "inf" or "nan" (an optional
/// '-', no '+', no leading space, no hexadecimal). On success `value` is set
/// and `ptr` points past the number; otherwise `ec` is invalid_argument
/// (`ptr` is `first`) or result_out_of_range (`value` unchanged).
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
std::from_chars_result realFromChars(const char* first, const char* last, float& value);

}  // namespace engine

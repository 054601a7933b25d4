#pragma once

#include <charconv>

namespace engine {

/// std::from_chars for floating point in the general format, also where the
/// standard library lacks it (the browser build's): the longest prefix of
/// [first, last) that spells a decimal real, "inf" or "nan" (an optional
/// '-', no '+', no leading space, no hexadecimal). On success `value` is set
/// and `ptr` points past the number; otherwise `ec` is invalid_argument
/// (`ptr` is `first`) or result_out_of_range (`value` unchanged).
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
std::from_chars_result realFromChars(const char* first, const char* last, float& value);

/// The same through the C library's strtod and strtof, which the first form
/// uses where the standard library has no floating-point from_chars. Its own
/// name, so that tests hold it to from_chars' rules on every platform.
std::from_chars_result realFromCharsByStrtod(const char* first, const char* last, double& value);
std::from_chars_result realFromCharsByStrtod(const char* first, const char* last, float& value);

}  // namespace engine

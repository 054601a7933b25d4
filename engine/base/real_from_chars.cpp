#include "engine/base/real_from_chars.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithLetters(const char* text, const char* word) {
  for (; *word != '\0'; ++text, ++word) {
    if ((*text | 0x20) != *word) return false;
  }
  return true;
}

template <class Real, class Convert>
std::from_chars_result byStrtod(const char* first, const char* last, Real& value, Convert convert) {
  // strtod reads what from_chars refuses: leading space, a '+' and
  // hexadecimal. Only a sign, a digit, a point or inf/nan may start.
  const char* body = first != last && *first == '-' ? first + 1 : first;
  const bool startsNumber = body != last && (isDigit(*body) || *body == '.' || *body == 'i' ||
                                             *body == 'I' || *body == 'n' || *body == 'N');
  if (!startsNumber) return {first, std::errc::invalid_argument};

  // A NUL-terminated copy: the range need not be one. "0x1p3" is "0"
  // followed by other text for from_chars, so the copy ends before the 'x'.
  std::string text(first, last);
  const std::size_t at = static_cast<std::size_t>(body - first);
  if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] | 0x20) == 'x') {
    text.resize(at + 1);
  }
  // strtod reads "infinity" and "nan(...)"; from_chars does too.
  if ((text[at] | 0x20) == 'i' && !startsWithLetters(text.c_str() + at, "inf")) {
    return {first, std::errc::invalid_argument};
  }
  if ((text[at] | 0x20) == 'n' && !startsWithLetters(text.c_str() + at, "nan")) {
    return {first, std::errc::invalid_argument};
  }

  char* end = nullptr;
  errno = 0;
  const Real parsed = convert(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

}  // namespace

std::from_chars_result realFromCharsByStrtod(const char* first, const char* last, double& value) {
  return byStrtod(first, last, value,
                  [](const char* text, char** end) { return std::strtod(text, end); });
}

std::from_chars_result realFromCharsByStrtod(const char* first, const char* last, float& value) {
  return byStrtod(first, last, value,
                  [](const char* text, char** end) { return std::strtof(text, end); });
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  return realFromCharsByStrtod(first, last, value);
}
std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
  return realFromCharsByStrtod(first, last, value);
}
#endif

}  // namespace engine

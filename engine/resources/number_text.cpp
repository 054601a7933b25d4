/*
 * Parses numbers as whole texts: both parsers trim the space, drop one leading plus, convert, and
 * accept the value only if the conversion stopped exactly at the end, so "12px" is refused and not
 * read as 12.
 */
#include "engine/resources/number_text.h"

#include <charconv>
#include <cmath>

#include "engine/base/real_from_chars.h"

namespace engine {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// from_chars takes no leading '+', which XML writers sometimes emit.
std::string_view dropPlus(std::string_view text) {
  // Without its plus, "+-5" would pass as -5, so the plus stays and the conversion is left to
  // refuse it. The size test comes first because text[1] is read.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::string_view trimSpace(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  text = dropPlus(trimSpace(text));
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  text = dropPlus(trimSpace(text));
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = realFromChars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace engine

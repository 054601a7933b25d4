#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/base/real_from_chars.h"

namespace cli {

/// The number that `text` spells, all of it (no sign of "+", no spaces, no
/// trailing characters), or nullopt. For integers and floating point alike;
/// callers check ranges and finiteness themselves.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = [&] {
    if constexpr (std::is_floating_point_v<Number>) {
      return engine::realFromChars(text.data(), end, value);
    } else {
      return std::from_chars(text.data(), end, value);
    }
  }();
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace cli

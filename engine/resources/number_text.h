#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Parses a whole decimal integer ("-12", " 40 "): optional leading '+' or '-',
/// surrounding ASCII whitespace allowed, nothing else. Null when the text is not an
/// integer or does not fit 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text);

/// Parses a whole decimal real ("1.5", "-2e3", "7"); surrounding whitespace allowed.
/// Null when the text is not a number or is not finite (no "nan", no "inf").
std::optional<double> parseReal(std::string_view text);

/// The text without leading and trailing ASCII whitespace.
std::string_view trimSpace(std::string_view text);

}  // namespace engine

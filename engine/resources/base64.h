#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes standard base64 (RFC 4648 alphabet, '=' padding optional). ASCII whitespace
/// anywhere is skipped, as in the wrapped text of XML files. Null on any other
/// character, on misplaced padding, or on a dangling final character. The result is
/// never larger than three quarters of the input.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine

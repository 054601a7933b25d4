#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Outside text made fit for a one-line message on a terminal: every byte
/// that is not printable (control characters, DEL, bytes that are not valid
/// UTF-8, and the C1 controls) becomes "\xNN", a backslash becomes "\\", and
/// printable ASCII and valid UTF-8 stay as they are. Text longer than
/// `maxBytes` of input keeps its start and its end, around a note of how many
/// bytes were left out, so a 5 MB line gives a short message.
std::string printableText(std::string_view text, std::size_t maxBytes = 200);

/// Bytes of an outside name (an asset, a tileset, a widget, a key) that a
/// message shows at most; a longer name keeps its start and its end.
inline constexpr std::size_t kShownNameBytes = 120;

/// An outside name as every message shows it: in double quotes, quoted and
/// cut by printableText(name, kShownNameBytes). A 5,000-byte tileset name
/// gives a short line, and an ESC in it never reaches the terminal.
std::string quotedName(std::string_view name);

}  // namespace engine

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

}  // namespace engine

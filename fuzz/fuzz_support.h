#pragma once

#include <string_view>

/// Aborts unless `message`, a reader's error, is fit for a terminal line:
/// at most 2000 bytes, and nothing but printable ASCII and valid UTF-8 (what
/// the readers quote comes out as "\xNN"), however hostile the input.
void abortUnlessFitForATerminal(std::string_view message);

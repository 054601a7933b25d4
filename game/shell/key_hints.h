#pragma once

namespace engine {
class Node;
}

/// Whether the screens show the keyboard's keys: the title's hint line
/// ("Text_keys") and the help page's lines with keys ("Panel_keys", else the
/// same lines for fingers, "Panel_touch"). The program that runs the game
/// says so before the launch: the desktop has a keyboard (true, the
/// default); a page only where the browser reports a mouse or a pointer that
/// hovers. Read as those screens are built. Main thread only.
extern bool showKeyHints;

/// Shows the widgets of `layout` that name keys, or their touch-only
/// counterparts, as showKeyHints says.
void applyKeyHints(engine::Node& layout);

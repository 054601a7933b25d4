#pragma once

#include "app/sdl/desktop_options.h"

namespace desktop {

/// Runs the game in a window until it leaves (the host's exit: the game's
/// Back key or quit button, or a second close of the window) and returns the
/// program's exit status: 0, or 1 when the window cannot open or the launch
/// fails (said on stderr).
///
/// Sets up, in this order: the asset search path, the store's file, the
/// random seed, the sound (SDL_mixer, or silence when there is no device),
/// the window (hidden until the game has launched), the desktop host (leaving
/// ends the loop; purchases are credited from another thread through the
/// director's main-thread queue); then it launches the application and runs
/// frames at the director's interval in real time. On the way out the scenes go first, then the
/// application, the host, the sound and the window; the engine's singletons are left reset.
int runDesktopGame(const DesktopOptions& options);

}  // namespace desktop

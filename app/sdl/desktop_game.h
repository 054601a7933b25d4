#pragma once

#include <string>

#include "app/sdl/desktop_options.h"

namespace desktop {

/// Runs the game in a window until it leaves (the host's exit: the game's
/// Back key or quit button, or a second close of the window; SIGTERM and
/// SIGINT are the close button, see DesktopSession::setEndRequests) or
/// `maxSeconds` pass, and returns the program's exit status: 0, or 1 when
/// the window cannot open or the launch fails (said on stderr).
///
/// Sets up, in this order: the asset search path, the store's file, the
/// window (hidden until the game has launched), the random seed, the sound
/// (SDL_mixer, or silence when there is no device), the desktop host (leaving
/// ends the loop; purchases are credited from another thread through the
/// director's main-thread queue); then it launches the application and runs
/// frames at the director's interval in real time. On the way out the scenes go first, then the
/// application; the shared store is closed (saved, its last write waited for, its writer thread
/// ended), then the host, the sound, the replay (its line on stdout, flushed) and the window, so
/// that nothing is left for the statics' destructors after main; the engine's singletons are
/// left reset.
///
/// Where SDL finds no display and falls back to a video driver that shows
/// nothing, it says so in one line (noDisplayMessage) and returns 1, unless
/// SDL_VIDEODRIVER names a driver on purpose.
int runDesktopGame(const DesktopOptions& options);

/// The one line said when no window can be shown: why, and how to play
/// headless instead. `driver` is the video driver SDL fell back to.
std::string noDisplayMessage(const std::string& driver);

}  // namespace desktop

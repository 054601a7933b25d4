// window_probe: exits 0 when the desktop game could open a window here that
// a person can see, 1 (saying why on stderr) when it could not. scripts/play
// asks it before choosing between the game in a window and the headless
// demo, so the check is the game's own: the same SDL video start and window.
#include <cstdio>

#include "app/sdl/desktop_window.h"

int main() {
  desktop::DesktopWindow::Settings settings;
  // Never shown: the probe must not flash a window at the player.
  settings.hidden = true;
  const auto window = desktop::DesktopWindow::open(settings);
  if (!window) return 1;
  // Without a display SDL falls back to drivers that draw into memory: the
  // window opens, but nobody would ever see it.
  if (const auto driver = window->invisibleVideoDriver()) {
    std::fprintf(stderr, "only SDL's \"%s\" video driver is available, which shows nothing\n",
                 driver->c_str());
    return 1;
  }
  return 0;
}

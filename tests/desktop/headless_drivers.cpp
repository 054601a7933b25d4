// The desktop tests need neither a display nor a sound card: before any test
// starts SDL, choose its offscreen video and dummy audio drivers, and its
// software renderer drawing straight into the window's memory (so that no
// graphics driver is loaded at all), unless the environment says otherwise
// (for watching a test on a real screen).
#include <cstdlib>

namespace {

const bool kHeadlessDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_RENDER_DRIVER", "software", 0);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  return true;
}();

}  // namespace

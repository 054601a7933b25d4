#include "app/sdl/desktop_window.h"

#include <SDL.h>

#include <cassert>
#include <cstdlib>

#include "engine/base/log.h"

#if defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"desktop"};
}  // namespace

namespace desktop {
namespace {

#if defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
// Under the leak checker: the graphics drivers SDL loads for the window
// (EGL, Mesa) are unloaded again when the window goes, and what they leaked
// is then reported at exit against an unknown module, past any suppression.
// Kept loaded until the exit instead, they are named, and suppressed.
void keepLoadedLibrariesUntilExit() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          (void)dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void keepLoadedLibrariesUntilExit() {}
#endif

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Settings& settings) {
  std::unique_ptr<DesktopWindow> self(new DesktopWindow);
  // Without either variable neither X11 nor Wayland can connect, and trying
  // Wayland only adds libwayland's complaint to stderr: go straight to the
  // console (KMS) or, failing that, the offscreen driver. (In a browser the
  // page's canvas is the display, whatever the variables say.)
#ifndef __EMSCRIPTEN__
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm,offscreen");
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::logError(kLog, std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  self->videoInitialised_ = true;
  // The mouse is a touch of its own; SDL's touch copies of it would double it.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  self->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!self->window_) {
    engine::logError(kLog, std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  self->sdlRenderer_ =
      SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!self->sdlRenderer_) {
    self->sdlRenderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!self->sdlRenderer_) {
    engine::logError(kLog, std::string("cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  self->renderer_ = std::make_shared<SdlRenderer>(self->sdlRenderer_);
  keepLoadedLibrariesUntilExit();
  return self;
}

DesktopWindow::~DesktopWindow() {
  // The engine-side renderer frees its textures while the SDL renderer lives,
  // so nobody else may still hold it.
  assert(!renderer_ || renderer_.use_count() == 1);
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

std::string DesktopWindow::title() const {
  return SDL_GetWindowTitle(window_);
}

void DesktopWindow::show() {
  SDL_ShowWindow(window_);
}

engine::Size DesktopWindow::size() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

std::optional<std::string> DesktopWindow::invisibleVideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
    return name.empty() ? std::string("unknown") : name;
  }
  return std::nullopt;
}

void DesktopWindow::presentIfDrawn() {
  if (renderer_->takeFrameDrawn()) SDL_RenderPresent(sdlRenderer_);
}

}  // namespace desktop

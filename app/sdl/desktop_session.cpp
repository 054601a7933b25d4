#include "app/sdl/desktop_session.h"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <variant>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace desktop {
namespace {

double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopSession::DesktopSession(DesktopWindow& window, engine::Director& director,
                               engine::Application* application)
    : window_(window),
      director_(director),
      application_(application),
      input_([&director] { return static_cast<engine::Node*>(director.getRunningScene()); }),
      pacer_(director.getAnimationInterval()) {
  assert(director.getRenderView() && "launch the game before the session starts");
  if (engine::RenderView* view = director_.getRenderView()) window_.setTitle(view->getViewName());
  syncFrameSize();
  director_.setRenderer(window_.renderer());
}

DesktopSession::~DesktopSession() {
  // The window's renderer must not outlive the window inside the director.
  if (director_.getRenderer() == window_.renderer().get()) director_.setRenderer(nullptr);
}

void DesktopSession::syncFrameSize() {
  if (engine::RenderView* view = director_.getRenderView()) {
    const engine::Size size = window_.size();
    view->setFrameSize(size.width, size.height);
  }
}

void DesktopSession::queue(const InputCommands& commands) {
  for (const InputCommand& command : commands) {
    if (const auto* touch = std::get_if<TouchInput>(&command)) {
      director_.queueTouches(touch->code, {touch->point});
    } else {
      const auto& key = std::get<KeyInput>(command);
      if (key.pressed) {
        director_.queueKeyPressed(key.code);
      } else {
        director_.queueKeyReleased(key.code);
      }
    }
  }
}

void DesktopSession::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.windowID == window_.windowId()) windowEvent(event.window);
    return;
  }
  if (event.type == SDL_QUIT && ++closeRequests_ > 1) {
    requestQuit();
    return;
  }
  const engine::RenderView* view = director_.getRenderView();
  if (!view) return;
  queue(input_.translate(event, *view));
}

void DesktopSession::windowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      syncFrameSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A key or button released in another window never comes back to us.
      queue(input_.cancelAll());
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (!background_) {
        queue(input_.cancelAll());
        background_ = true;
        if (application_) application_->applicationDidEnterBackground();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (background_) {
        background_ = false;
        if (application_) application_->applicationWillEnterForeground();
      }
      break;
    default:
      break;
  }
}

void DesktopSession::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void DesktopSession::runFrame() {
  director_.runFrame();
  window_.presentIfDrawn();
}

void DesktopSession::run(std::optional<double> maxSeconds) {
  const double start = secondsNow();
  while (!quit_) {
    pumpEvents();
    if (quit_) break;
    runFrame();
    const double now = secondsNow();
    if (maxSeconds && now - start >= *maxSeconds) break;
    pacer_.setInterval(director_.getAnimationInterval());
    const double wait = pacer_.frameDone(now);
    // Whole milliseconds: the director measures the real time each frame
    // took, so a wait a little short or long only shifts the next frame.
    if (wait > 0.0) SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
  }
}

}  // namespace desktop

/*
 * Drives the game's frame loop over an SDL window: each round checks for reasons to end, drains
 * the SDL events, runs one director frame, presents it and waits for the next. Input from devices
 * and from the aid meets in queue(), which notes each command in the recorder before the director
 * gets it, so both see the same order. Window events set the frame size and move the application
 * to the background and back. The window, director, application, aid and recorder are borrowed,
 * and must stay alive while the session uses them.
 */
#include "app/sdl/desktop_session.h"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <variant>

#include "app/replay/replay_recorder.h"
#include "app/sdl/desktop_aid.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace desktop {
namespace {

// The counter has no meaningful zero, so only differences between two readings count.
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Needs a launched game, as the view supplies the title and receives the frame size. The input
// translator is given a function rather than a scene, so it can ask for whichever scene is running
// at that moment.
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
  // Without controller support the game still plays with keys and touches.
  controllersInitialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// The overlay keeps the bare pointer, so the aid's owner must call setAid(nullptr) before
// destroying it, unless the session goes first.
void DesktopSession::setAid(DesktopAid* aid) {
  aid_ = aid;
  if (aid) {
    window_.renderer()->setOverlay([aid](engine::DrawList& list) { aid->drawOver(list); });
  } else {
    window_.renderer()->setOverlay(nullptr);
  }
}

// The overlay is removed first because it calls into the aid. Controllers are closed while their
// subsystem is still up.
DesktopSession::~DesktopSession() {
  if (aid_) setAid(nullptr);
  for (const auto& [id, controller] : gamepads_) SDL_GameControllerClose(controller);
  gamepads_.clear();
  if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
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
      if (recorder_) recorder_->note(replay::TouchEvent{touch->code, {touch->point}});
      director_.queueTouches(touch->code, {touch->point});
    } else {
      const auto& key = std::get<KeyInput>(command);
      if (recorder_) recorder_->note(replay::KeyEvent{key.code, key.pressed});
      if (key.pressed) {
        director_.queueKeyPressed(key.code);
      } else {
        director_.queueKeyReleased(key.code);
      }
    }
  }
}

// The order of the checks decides who hears an event: window events, F3 presses and added
// controllers end here, then the aid may take a fresh key press, and the rest is translated for
// the game. A controller's removal is also passed on to the translator after its handle is closed.
void DesktopSession::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.windowID == window_.windowId()) windowEvent(event.window);
    return;
  }
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3) {
    if (event.key.repeat == 0 && recordKey_) recordKey_();
    return;
  }
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is the device's index here, its instance id when removed.
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL counts the opens of a device, so when its id is already listed this close gives back
      // the extra one and the listed handle stays valid.
      if (!gamepads_.emplace(id, controller).second) SDL_GameControllerClose(controller);
    }
    return;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (const auto found = gamepads_.find(event.cdevice.which); found != gamepads_.end()) {
      SDL_GameControllerClose(found->second);
      gamepads_.erase(found);
    }
  }
  // The count rises only on SDL_QUIT. The first request goes on to the translator, which lets the
  // game answer it; the second ends the run.
  if (event.type == SDL_QUIT && ++closeRequests_ > 1) {
    requestQuit();
    return;
  }
  if (aid_ && event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
      aid_->keyDown(event.key.keysym.sym))
    return;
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
      // Minimizing and hiding can both be reported for one change; the flag lets the application
      // hear of it once. Held input is cancelled first, so its releases are recorded ahead of the
      // life-cycle event.
      if (!background_) {
        queue(input_.cancelAll());
        background_ = true;
        if (recorder_) recorder_->note(replay::LifecycleEvent{true});
        if (application_) application_->applicationDidEnterBackground();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Acts only after a noted move to the background, so a window that is merely shown or
      // maximized does not wake the application.
      if (background_) {
        background_ = false;
        if (recorder_) recorder_->note(replay::LifecycleEvent{false});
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

// `runs` is read before the director's frame because that frame may itself stop the loop, and it
// would still have to be recorded. The recorder closes the frame afterwards, when the delta time
// is this frame's own.
void DesktopSession::runFrame() {
  // A frame with the frame loop stopped does nothing: a replay leaves it out.
  const bool runs = director_.isAnimating();
  // Queued after the devices' events of this round, so the aid's input follows theirs in the same
  // frame.
  if (aid_) queue(aid_->beforeFrame());
  director_.runFrame();
  if (runs && recorder_) recorder_->endFrame(director_.getDeltaTime());
  if (runs && afterFrame_) afterFrame_();
  window_.presentIfDrawn();
}

// Compares a running count of requests with the count already handled. Going from 0 to 1 acts as
// the close button and starts the grace period; a later rise to 2, or a jump from 0 straight to 2,
// quits at once.
void DesktopSession::checkEndRequests(double now) {
  const int asked = endRequests_ ? endRequests_() : 0;
  if (asked > endRequestsSeen_) {
    if (endRequestsSeen_ == 0 && asked == 1) {
      // As the window's close button: the back key, or the end at once
      // when the window was closed before.
      SDL_Event close{};
      close.type = SDL_QUIT;
      handleEvent(close);
      endDeadline_ = now + kEndGraceSeconds;
    } else {
      requestQuit();
    }
    endRequestsSeen_ = asked;
  }
  // Ends a game that has not left by itself within the grace period after the first request.
  if (endDeadline_ && now >= *endDeadline_) requestQuit();
}

// quit_ is tested after each step that can set it, so no further frame runs once leaving is
// decided. The time limit is tested after a frame, so a limit of 0 still lets one run.
void DesktopSession::run(std::optional<double> maxSeconds) {
  const double start = secondsNow();
  while (!quit_) {
    if (beforeFrame_ && !beforeFrame_(*this, framesRun_)) break;
    checkEndRequests(secondsNow());
    if (quit_) break;
    pumpEvents();
    if (quit_) break;
    runFrame();
    ++framesRun_;
    const double now = secondsNow();
    if (maxSeconds && now - start >= *maxSeconds) break;
    // The game may change its interval while running, so the pacer gets it anew each frame.
    pacer_.setInterval(director_.getAnimationInterval());
    // A wait of 0.0167 s becomes 17 ms in the delay below; one under half a millisecond rounds to
    // 0.
    const double wait = pacer_.frameDone(now);
    // Whole milliseconds: the director measures the real time each frame
    // took, so a wait a little short or long only shifts the next frame.
    if (paced_ && wait > 0.0) SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
  }
}

}  // namespace desktop

#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <optional>

#include "app/sdl/desktop_window.h"
#include "app/sdl/frame_pacer.h"
#include "app/sdl/sdl_input.h"

namespace engine {
class Application;
class Director;
}  // namespace engine

namespace replay {
class ReplayRecorder;
}

namespace desktop {

class DesktopAid;

/// The running desktop game: the window's events turned into the game's
/// input and life cycle, and the real-time frame loop.
///
/// - Mouse, fingers and keys go through SdlInput into the director's input
///   queue, dispatched at the next frame.
/// - A resized window sets the render view's frame size, so that the design
///   area stays stretched over the whole window and touches map onto it.
/// - Minimising sends the application to the background (its frame loop
///   stops); restoring brings it to the foreground. Touches down when the
///   window is minimised or loses focus are lifted first.
/// - The window's close button is the Back key: the game decides whether to
///   leave (it asks the host, whose exit handler calls requestQuit()). A
///   scene that ignores the Back key (the title) would keep the window open,
///   so a second close request quits at once.
/// - Game controllers are opened when SDL reports them (those plugged in at
///   the start, and any plugged in later) and closed when unplugged; their
///   sticks and buttons go through SdlInput like the keys.
/// - run() paces Director::runFrame() at the director's frame interval (1/60 s).
/// - An aid (setAid) hears the keys first, acts before each frame and draws
///   over each picture.
///
/// Main thread only.
class DesktopSession {
 public:
  /// Drives `director` (the game must have been launched: a render view set)
  /// in `window`, telling `application` about background and foreground
  /// (null: nobody). The window's renderer becomes the director's.
  DesktopSession(DesktopWindow& window, engine::Director& director,
                 engine::Application* application);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Handles one SDL event.
  void handleEvent(const SDL_Event& event);
  /// Handles every event waiting in SDL's queue.
  void pumpEvents();
  /// One frame: Director::runFrame(), then the picture is presented.
  void runFrame();
  /// Pumps, runs and paces frames until requestQuit() or, with `maxSeconds`,
  /// until that much real time has passed.
  void run(std::optional<double> maxSeconds = std::nullopt);
  /// Whether run() waits between frames to keep the real-time cadence
  /// (default); without it frames follow each other at once.
  void setPaced(bool paced) { paced_ = paced; }
  /// Called at the start of each turn of run(), before the events are
  /// handled, with the frames run so far; returning false ends run().
  void setBeforeFrame(std::function<bool(DesktopSession&, std::uint64_t)> hook) {
    beforeFrame_ = std::move(hook);
  }
  /// The window's SDL id (for window events made up by tests).
  std::uint32_t windowId() const { return window_.windowId(); }

  /// Writes down, from now on, every input the session hands the game, every
  /// life-cycle change and every frame the game runs (null: nobody). The
  /// recorder must outlive the session or be taken back first.
  void setRecorder(replay::ReplayRecorder* recorder) { recorder_ = recorder; }
  /// Called when F3 goes down (start or stop a replay recording).
  void setRecordKeyHandler(std::function<void()> handler) { recordKey_ = std::move(handler); }
  /// Called after every frame the game ran.
  void setFrameObserver(std::function<void()> observer) { afterFrame_ = std::move(observer); }

  /// Polled at each turn of run(): how many times the system has asked the
  /// game to end so far (SIGTERM, SIGINT; see EndSignals). The first ask is
  /// the window's close button, the back key: the game leaves as it would
  /// (in battle the progress is saved first); where it does not within
  /// kEndGraceSeconds (a scene that ignores back), run() ends then anyway.
  /// A second ask ends run() at once.
  void setEndRequests(std::function<int()> count) { endRequests_ = std::move(count); }
  /// How long the game has to leave by itself once the system asked, in
  /// seconds of real time.
  static constexpr double kEndGraceSeconds = 2.0;

  /// Ends run() after the frame in progress. Safe to call from a callback
  /// of the game (the host's exit handler) while a frame runs.
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  /// Whether the application is in the background (window minimised).
  bool inBackground() const { return background_; }
  /// Carries `aid` from now on (null: none); it must outlive the session or
  /// be taken off first. Non-owning.
  void setAid(DesktopAid* aid);
  /// Number of game controllers open now.
  std::size_t gamepadCount() const { return gamepads_.size(); }

 private:
  void windowEvent(const SDL_WindowEvent& event);
  void checkEndRequests(double now);
  void queue(const InputCommands& commands);
  void syncFrameSize();

  DesktopWindow& window_;
  engine::Director& director_;
  engine::Application* application_;
  SdlInput input_;
  FramePacer pacer_;
  replay::ReplayRecorder* recorder_ = nullptr;
  std::function<bool(DesktopSession&, std::uint64_t)> beforeFrame_;
  std::uint64_t framesRun_ = 0;
  bool paced_ = true;
  std::function<void()> recordKey_;
  std::function<void()> afterFrame_;
  bool controllersInitialised_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> gamepads_;
  int closeRequests_ = 0;
  std::function<int()> endRequests_;
  int endRequestsSeen_ = 0;
  std::optional<double> endDeadline_;
  bool quit_ = false;
  bool background_ = false;
  DesktopAid* aid_ = nullptr;
};

}  // namespace desktop

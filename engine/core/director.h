#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/ref.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"
#include "engine/core/action_manager.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/key_code.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/render_view.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"

namespace engine {

class Renderer;
class Scene;

/// The one director of the process: it owns the view, the running scene, the
/// scheduler, the action manager, the event dispatcher, the input queue and
/// the main-thread task queue, and runs the frames. Everything but
/// postToMainThread() is for the main thread only.
///
/// One frame, runFrame(), in this order:
///   0. time: in virtual time the clock moves on by the frame interval and
///      the frame's dt is exactly that interval; in real time dt is the clock
///      time since the previous frame (0 for the first frame after a start,
///      at most kMaxFrameSeconds);
///   1. a pending scene replacement takes effect: the old scene exits and is
///      cleaned up (kept alive to the end of the frame), the new one enters;
///   2. the tasks posted to the main thread run;
///   3. the queued input events are dispatched, in arrival order;
///   4. unless the game loop is paused: the actions started so far in this
///      frame (by steps 1-3) take their zero-length first step; the actions
///      started before this frame step by dt (in the order they were
///      started); the actions started by those steps take their zero step;
///      the scheduled callbacks fire (in the order they were scheduled); the
///      actions they started take their zero step (see ActionManager);
///   5. the objects kept alive until the end of the frame are released;
///   6. the renderer, if any, draws the running scene.
/// While the frame loop is stopped, runFrame() does nothing but, in virtual
/// time, move the clock on by the frame interval.
///
/// So an action started at frame time T runs its instant steps due at 0 at
/// T, in the frame that started it, and its timed steps from the next frame
/// on, with the elapsed time measured from T.
///
/// Pause and stop. pause() stops the game loop: actions (their zero steps
/// included, which wait for the resume) and scheduled callbacks halt, while
/// input, posted tasks, scene changes and drawing go on. stopAnimation()
/// stops the frame loop: everything halts until startAnimation().
class Director {
 public:
  /// A real-time frame longer than this counts as this long, so that a stall
  /// (a debugger stop, a slow disk) does not make the game jump.
  static constexpr double kMaxFrameSeconds = 0.25;
  /// The default frame interval: 60 frames per second.
  static constexpr double kDefaultFrameIntervalSeconds = 1.0 / 60.0;

  /// The director. Created on first use and never destroyed, so that nodes
  /// released at any moment of the program's end still find it.
  static Director* getInstance();

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- View ---------------------------------------------------------------

  /// The rendering view, or null before one is set. Non-owning.
  RenderView* getRenderView() const { return view_.get(); }
  /// Sets the rendering view (the director holds it).
  void setRenderView(RefPtr<RenderView> view) { view_ = std::move(view); }
  /// The visible part of the design area, in points (the design size under
  /// ExactFit); (0, 0) without a view.
  Size getVisibleSize() const;
  /// Lower-left corner of the visible area in design points ((0, 0) under ExactFit).
  Vec2 getVisibleOrigin() const;
  /// The design resolution in points; (0, 0) without a view.
  Size getWinSize() const;
  /// Whether the platform should draw its frame statistics. Default off.
  void setDisplayStats(bool display) { displayStats_ = display; }
  bool isDisplayStats() const { return displayStats_; }
  /// Seconds between frames (default 1/60). The platform's loop paces
  /// runFrame() by it; in virtual time each frame advances the clock by it.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return interval_; }

  // --- Scenes ---------------------------------------------------------------

  /// Runs the first scene; it enters the stage at once. If a scene already
  /// runs, this is replaceScene().
  void runWithScene(RefPtr<Scene> scene);
  /// Replaces the running scene, without transition, at the start of the next
  /// frame, so that no scene is destroyed under one of its own callbacks. The
  /// last request before that frame wins.
  void replaceScene(RefPtr<Scene> scene);
  /// The running scene, or null. Non-owning.
  Scene* getRunningScene() const { return runningScene_.get(); }
  /// Whether a scene given to replaceScene waits for the next frame (the
  /// running one is on its way out).
  bool hasPendingScene() const { return nextScene_ != nullptr; }

  // --- Game loop and frame loop ---------------------------------------------

  /// Pauses the game loop: actions and scheduled callbacks stop.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  /// Stops the frame loop (the app went to the background): nothing runs.
  void stopAnimation() { animating_ = false; }
  /// Restarts the frame loop.
  void startAnimation();
  bool isAnimating() const { return animating_; }

  /// Runs one frame (see the class comment).
  void runFrame();
  /// Number of frames run since the start (or the last reset); frames while
  /// the frame loop is stopped do not count.
  std::uint64_t getTotalFrames() const { return totalFrames_; }
  /// dt of the last frame run, in seconds.
  double getDeltaTime() const { return deltaTime_; }

  // --- Services -------------------------------------------------------------

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actionManager_; }
  EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }
  /// The clock all game time comes from. Default: the real clock. Setting a
  /// VirtualClock switches the frames to virtual time.
  void setClock(std::shared_ptr<Clock> clock);
  /// Never null. Non-owning (the director holds the clock).
  Clock* getClock() const { return clock_.get(); }
  /// The virtual clock in use, or null in real time.
  VirtualClock* getVirtualClock() const { return virtualClock_; }
  /// The renderer called at the end of each frame, or null for none.
  void setRenderer(std::shared_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  Renderer* getRenderer() const { return renderer_.get(); }

  // --- Threads --------------------------------------------------------------

  /// Runs `task` on the main thread at step 2 of the next frame. Any thread.
  void postToMainThread(std::function<void()> task) { tasks_.post(std::move(task)); }
  std::size_t getPendingTaskCount() const { return tasks_.size(); }

  // --- Input ----------------------------------------------------------------

  /// Queues a touch event for step 3 of the next frame. `location` is in
  /// design points (RenderView::convertWindowToDesign converts window pixels).
  void queueTouchBegan(int id, const Vec2& location);
  void queueTouchMoved(int id, const Vec2& location);
  void queueTouchEnded(int id, const Vec2& location);
  void queueTouchCancelled(int id, const Vec2& location);
  /// Queues one event for several touches at once.
  void queueTouches(EventTouch::EventCode code, std::vector<TouchPoint> points);
  void queueKeyPressed(KeyCode code);
  void queueKeyReleased(KeyCode code);
  std::size_t getPendingInputCount() const { return input_.size(); }

  // --- Lifetime -------------------------------------------------------------

  /// Holds `object` until step 5 of the current frame (or of the next one,
  /// between frames).
  void keepAliveUntilEndOfFrame(RefPtr<Ref> object);
  /// Returns to the state of a fresh start: the running and pending scenes
  /// exit and are released, every action, timer, listener, touch, queued
  /// input and posted task is dropped, the reset hooks run; then: real clock,
  /// no view, no renderer, 1/60 s interval, not paused, frame loop running,
  /// frame count 0.
  void reset();
  /// Adds `hook` to the steps of reset() (run after the scenes, actions,
  /// timers and listeners are gone, before the posted tasks are dropped):
  /// singletons of other modules empty their caches there. Returns an id for
  /// removeResetHook. Hooks stay registered across resets.
  int addResetHook(std::function<void()> hook);
  void removeResetHook(int id);

 private:
  struct TouchInput {
    EventTouch::EventCode code;
    std::vector<TouchPoint> points;
  };
  struct KeyInput {
    KeyCode code;
    bool pressed;
  };

  Director();
  ~Director();

  double advanceTime();
  void performSceneChange();
  void dispatchInput();

  RefPtr<RenderView> view_;
  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  Scheduler scheduler_;
  ActionManager actionManager_;
  EventDispatcher eventDispatcher_;
  MainThreadQueue tasks_;
  std::vector<std::variant<TouchInput, KeyInput>> input_;
  std::vector<RefPtr<Ref>> keepAlive_;
  std::vector<std::pair<int, std::function<void()>>> resetHooks_;
  int nextHookId_ = 1;

  std::shared_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  std::shared_ptr<Renderer> renderer_;
  double interval_ = kDefaultFrameIntervalSeconds;
  double deltaTime_ = 0.0;
  double lastFrameSeconds_ = 0.0;
  bool haveLastFrame_ = false;
  bool paused_ = false;
  bool animating_ = true;
  bool displayStats_ = false;
  std::uint64_t totalFrames_ = 0;
};

}  // namespace engine

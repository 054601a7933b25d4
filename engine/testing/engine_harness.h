#pragma once

#include <memory>
#include <string_view>

#include "engine/base/clock.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/core/director.h"
#include "engine/core/key_code.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::testing {

/// Puts the director into a known state for one test and back afterwards.
///
/// The constructor resets the director (Director::reset(), which also runs
/// the reset hooks of the other modules) and sets: a virtual clock, a frame
/// interval of 1/60 s, a 960 × 540 view with a 960 × 540 design resolution
/// under ExactFit, no scene, no pending input, not paused, frame loop
/// running. The destructor resets the director again (running scene,
/// actions, timers, listeners and caches purged), so tests do not leak into
/// each other. One harness at a time.
///
/// Inside `namespace engine`, `testing::` names this namespace; write
/// `::testing::` for GoogleTest's.
class EngineHarness {
 public:
  static constexpr float kDesignWidth = 960.0f;
  static constexpr float kDesignHeight = 540.0f;

  EngineHarness();
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  Director& director() const { return *Director::getInstance(); }
  VirtualClock& clock() const { return *clock_; }

  /// Runs `scene` as the running scene (it enters at once) and returns it.
  Scene* runScene(RefPtr<Scene> scene);
  /// Creates an empty scene, runs it and returns it.
  Scene* runEmptyScene();

  /// Runs `count` frames.
  void runFrames(int count = 1);
  /// Runs round(seconds / frame interval) frames: 60 per second by default.
  void runSeconds(double seconds);

  /// Queues a touch event and runs one frame, which dispatches it.
  void touchDown(int id, const Vec2& location);
  void touchMove(int id, const Vec2& location);
  void touchUp(int id, const Vec2& location);
  void touchCancel(int id, const Vec2& location);
  /// Queues a touch event without running a frame.
  void queueTouchDown(int id, const Vec2& location);
  void queueTouchMove(int id, const Vec2& location);
  void queueTouchUp(int id, const Vec2& location);
  void queueTouchCancel(int id, const Vec2& location);
  /// Queues a key press or release and runs one frame.
  void keyPress(KeyCode code);
  void keyRelease(KeyCode code);

  /// The first node named `name` in `root`'s subtree (root included),
  /// depth first in z-order; null when none (or when `root` is null).
  static Node* findNodeByName(Node* root, std::string_view name);
  /// The first node with `tag` in `root`'s subtree, depth first; null when none.
  static Node* findNodeByTag(Node* root, int tag);

  /// The virtual clock's current time.
  WallTime now() const { return clock_->now(); }
  /// Seconds of virtual time since the harness started.
  double elapsedSeconds() const { return clock_->elapsedSeconds(); }

 private:
  std::shared_ptr<VirtualClock> clock_;
};

}  // namespace engine::testing

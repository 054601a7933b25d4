#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/autoplay/battle_intent.h"
#include "engine/base/vec2.h"
#include "engine/core/event.h"

class GRocker;

namespace autoplay {

/// A player that plays the game by itself through the touches a person
/// would make, and nothing else: it presses the title's start button once
/// the title has shown for kTitleLookSeconds, holds
/// and steers the battle's joystick, and taps the attack and skill buttons,
/// as decideBattle() chooses. Reading the game's state to decide changes
/// nothing; only the touches act.
///
/// Call beforeFrame() before each frame: it looks at the running scene and
/// queues the touches that frame dispatches (or hands them to a sink that
/// queues them, as the desktop session does with all its input). A tap is a touch down in one
/// frame and up in the next. With the same seed and the same game, two runs
/// make the same touches. Main thread only.
class AutoPlayer {
 public:
  /// The joystick listens to touch 0 only.
  static constexpr int kStickTouchId = 0;
  /// The taps use ids that neither the keyboard nor a mouse or finger of the
  /// desktop takes, so they can mix with a person's input.
  static constexpr int kAttackTouchId = 21;
  static constexpr int kSkillTouchId = 22;
  static constexpr int kStartTouchId = 23;
  static constexpr int kPanelTouchId = 24;
  /// How far from its centre the joystick is pushed, in points (inside its
  /// 110-point radius).
  static constexpr float kStickReachPoints = 100.0f;
  /// The shortest time between two taps of one button, in seconds.
  static constexpr double kTapIntervalSeconds = 0.1;
  /// The shortest time between two taps of the title's start button.
  static constexpr double kStartIntervalSeconds = 1.0;
  /// The shortest time between two taps on a panel: it has to go first.
  static constexpr double kPanelIntervalSeconds = 0.5;
  /// How long the title shows before the player presses its start button.
  static constexpr double kTitleLookSeconds = 1.0;

  /// Where the player's touches go: one phase of one touch, in design points.
  using TouchSink =
      std::function<void(engine::EventTouch::EventCode code, int id, engine::Vec2 at)>;

  /// A player whose wandering is drawn from `seed`, whose touches go to
  /// `touches` (empty: straight into the director's input queue) and which
  /// judges reach with `reaches`.
  explicit AutoPlayer(std::uint64_t seed, TouchSink touches = {},
                      ReachTest reaches = attackWouldReach);

  /// Queues the touches for the next frame (see the class comment).
  void beforeFrame();
  /// Lifts every touch the player holds (queues their ends); the next
  /// beforeFrame() starts afresh. Call it when the player is switched off or
  /// another source of input takes over.
  void letGo();

  /// Whether the player holds the joystick now.
  bool holdsStick() const { return stickAt_.has_value(); }

 private:
  struct Tap {
    int id = 0;
    engine::Vec2 at;
  };

  void liftTaps();
  // Whether a tap whose last one was at `lastSeconds` may come again.
  bool tapDue(double lastSeconds, double intervalSeconds) const;
  void tap(int id, engine::Vec2 at, double& lastSeconds, double intervalSeconds);
  void steer(const std::optional<float>& degrees, const GRocker* rocker);
  void releaseStick();

  Wander wander_;
  Focus focus_;
  TouchSink touches_;
  ReachTest reaches_;
  std::optional<engine::Vec2> stickAt_;
  bool stickJustDown_ = false;
  std::vector<Tap> down_;  // went down in the previous frame, lifted in this one
  double lastAttackSeconds_ = -1e9;
  double lastSkillSeconds_ = -1e9;
  double lastStartSeconds_ = -1e9;
  double lastPanelSeconds_ = -1e9;
  std::int64_t lastTimeSeen_ = 0;  // the battle's lastTime as last seen
  double lastTimeSeenAtSeconds_ = -1e9;
  std::optional<double> titleSinceSeconds_;  // since when the title runs
};

}  // namespace autoplay

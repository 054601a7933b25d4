#pragma once

#include <functional>
#include <vector>

#include "engine/base/vec2.h"
#include "engine/core/action.h"
#include "engine/core/action_move.h"

namespace engine {

/// A move to a point, then calls made in order at the moment it ends: the
/// same, frame for frame, as
/// `Sequence::create(MoveTo::create(...), CallFunc::create(first), ...)`,
/// in one action object. The move starts on the action's first step (its
/// target and follower start from where they stand then); the calls come in
/// the step where the move's time runs out, after the move has set its end
/// point, and all of them run even if one stops the action. After them the
/// action changes nothing more. A call may remove the target: it is held
/// until the step ends.
///
/// A walker that walks leg after leg, each leg's last call starting the
/// next, makes one object per leg this way instead of a sequence of four,
/// and each frame of the leg is one step, not a sequence stepping a move.
class MoveToThen final : public ActionInterval {
 public:
  /// A move to `position` (in the parent's frame) over `durationSeconds`,
  /// then `calls` in order (empty ones call nothing).
  static RefPtr<MoveToThen> create(float durationSeconds, const Vec2& position,
                                   std::vector<std::function<void()>> calls);
  /// The same move carrying `follower` to `position + followerOffset`, as
  /// MoveTo's follower rides along (null for none).
  static RefPtr<MoveToThen> create(float durationSeconds, const Vec2& position,
                                   RefPtr<Node> follower, const Vec2& followerOffset,
                                   std::vector<std::function<void()>> calls);

  void startWithTarget(Node* target) override;
  void step(float dt) override { advanceTo(addElapsed(dt)); }
  bool stepThenIsDone(float dt) override {
    step(dt);
    return ActionInterval::isDone();
  }
  void advanceTo(double seconds) override;
  void update(float t) override;

  const Vec2& getEndPosition() const { return path_.end(); }
  /// The follower, or null. Non-owning.
  Node* getFollower() const { return path_.follower(); }
  std::size_t getCallCount() const { return calls_.size(); }

 private:
  MoveToThen(float durationSeconds, const Vec2& position, RefPtr<Node> follower,
             const Vec2& followerOffset, std::vector<std::function<void()>> calls);
  // A copy keeps the move and the calls, not how far it has got.
  MoveToThen(const MoveToThen& other)
      : ActionInterval(other), path_(other.path_), calls_(other.calls_) {}
  RefPtr<Action> doClone() const override;

  FollowedMove path_;
  bool moveStarted_ = false;
  bool ended_ = false;  // the move has ended and the calls are made
  std::vector<std::function<void()>> calls_;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/vec2.h"
#include "engine/core/action.h"

namespace engine {

/// Moves the target by a vector over a duration. Moves stack: if something
/// else moves the target meanwhile (another move, the game setting its
/// position), this move's offset is added on top instead of pulling the
/// target back.
class MoveBy : public ActionInterval {
 public:
  /// A move by `delta` points over `durationSeconds`.
  static RefPtr<MoveBy> create(float durationSeconds, const Vec2& delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  const Vec2& getDelta() const { return delta_; }

 protected:
  MoveBy(float durationSeconds, const Vec2& delta)
      : ActionInterval(durationSeconds), delta_(delta) {
    setStepMayDestroyTarget(false);
  }
  MoveBy(const MoveBy& other) : ActionInterval(other), delta_(other.delta_) {}
  RefPtr<Action> doClone() const override;

 private:
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

/// Where a straight move from `start` to `end` stands at progress `t` (0..1):
/// exactly on `end` from 1 on, free of interpolation rounding. Every move to
/// a point works its positions out here, so that two of them started alike
/// agree to the last bit.
constexpr Vec2 pointAlongMove(const Vec2& start, const Vec2& end, float t) {
  return t >= 1.0f ? end : start + (end - start) * t;
}

/// The progress (0..1) of a move of `durationSeconds`, `seconds` after its
/// start; a move of no duration is at its end at once.
inline float moveProgress(double seconds, double durationSeconds) {
  if (durationSeconds <= 0.0) return 1.0f;
  return static_cast<float>(std::clamp(seconds / durationSeconds, 0.0, 1.0));
}

/// A straight move to a fixed point, with an optional follower riding along:
/// what MoveTo and MoveToThen move by, so that both work every position out
/// alike. begin() takes the start points from where the target and the
/// follower stand; place() puts both at progress `t`.
class FollowedMove {
 public:
  FollowedMove(const Vec2& end, RefPtr<Node> follower, const Vec2& followerOffset)
      : end_(end), follower_(std::move(follower)), followerEnd_(end + followerOffset) {}

  void begin(const Node& target) {
    start_ = target.getPosition();
    if (follower_) followerStart_ = follower_->getPosition();
  }
  // The follower's position is worked out as its own move would work it out.
  void place(Node& target, float t) const {
    target.setPosition(pointAlongMove(start_, end_, t));
    if (follower_) follower_->setPosition(pointAlongMove(followerStart_, followerEnd_, t));
  }

  const Vec2& end() const { return end_; }
  /// The follower, or null. Non-owning.
  Node* follower() const { return follower_.get(); }

 private:
  Vec2 end_;
  Vec2 start_;
  RefPtr<Node> follower_;
  Vec2 followerEnd_;
  Vec2 followerStart_;
};

/// Moves the target in a straight line from where it is when the action
/// starts to a fixed point, which it reaches exactly at the end.
///
/// A follower (a label or a bar that keeps its place beside the target) can
/// ride along: it moves from where it stands when the move starts to the end
/// point plus its offset, with the same progress in the same step, so it
/// stands each frame exactly where a MoveTo of its own, started with this
/// one, would have put it, without the cost of a second action.
class MoveTo : public ActionInterval {
 public:
  /// A move to `position` (in the parent's frame) over `durationSeconds`.
  static RefPtr<MoveTo> create(float durationSeconds, const Vec2& position);
  /// The same move, carrying `follower` (in its own parent's frame) to
  /// `position + followerOffset`. The move holds the follower while it
  /// exists; the follower moves while the target's move runs, whether or not
  /// it is on the stage itself. A null follower is none.
  static RefPtr<MoveTo> create(float durationSeconds, const Vec2& position, RefPtr<Node> follower,
                               const Vec2& followerOffset);

  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  // Final, so that advanceTo reaches it without a second virtual call.
  void update(float t) final;
  const Vec2& getEndPosition() const { return path_.end(); }
  /// The follower, or null. Non-owning.
  Node* getFollower() const { return path_.follower(); }

 protected:
  MoveTo(float durationSeconds, const Vec2& position, RefPtr<Node> follower = nullptr,
         const Vec2& followerOffset = Vec2::ZERO)
      : ActionInterval(durationSeconds), path_(position, std::move(follower), followerOffset) {
    setStepMayDestroyTarget(false);
  }
  MoveTo(const MoveTo& other) = default;
  RefPtr<Action> doClone() const override;

 private:
  FollowedMove path_;
};

/// Does nothing for a duration: the wait between the steps of a sequence.
class DelayTime : public ActionInterval {
 public:
  /// A wait of `durationSeconds`.
  static RefPtr<DelayTime> create(float durationSeconds) {
    return RefPtr<DelayTime>(new DelayTime(durationSeconds));
  }

 protected:
  explicit DelayTime(float durationSeconds) : ActionInterval(durationSeconds) {
    setStepMayDestroyTarget(false);
    setQuietSpan(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
  }
  DelayTime(const DelayTime& other) : ActionInterval(other) {}
  RefPtr<Action> doClone() const override { return RefPtr<DelayTime>(new DelayTime(*this)); }
};

}  // namespace engine

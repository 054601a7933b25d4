#include "engine/core/action_move_then.h"

#include <algorithm>

#include "engine/core/action_manager.h"
#include "engine/core/action_move.h"
#include "engine/core/time_tolerance.h"

namespace engine {

RefPtr<MoveToThen> MoveToThen::create(float durationSeconds, const Vec2& position,
                                      std::vector<std::function<void()>> calls) {
  return create(durationSeconds, position, nullptr, Vec2::ZERO, std::move(calls));
}

RefPtr<MoveToThen> MoveToThen::create(float durationSeconds, const Vec2& position,
                                      RefPtr<Node> follower, const Vec2& followerOffset,
                                      std::vector<std::function<void()>> calls) {
  return RefPtr<MoveToThen>(new MoveToThen(durationSeconds, position, std::move(follower),
                                           followerOffset, std::move(calls)));
}

MoveToThen::MoveToThen(float durationSeconds, const Vec2& position, RefPtr<Node> follower,
                       const Vec2& followerOffset, std::vector<std::function<void()>> calls)
    : ActionInterval(durationSeconds),
      end_(position),
      follower_(std::move(follower)),
      followerEnd_(position + followerOffset),
      calls_(std::move(calls)) {
  // Its calls hold the target themselves while they run.
  setStepMayDestroyTarget(false);
}

MoveToThen::MoveToThen(const MoveToThen& other)
    : ActionInterval(other),
      end_(other.end_),
      follower_(other.follower_),
      followerEnd_(other.followerEnd_),
      calls_(other.calls_) {}

RefPtr<Action> MoveToThen::doClone() const {
  return RefPtr<MoveToThen>(new MoveToThen(*this));
}

void MoveToThen::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // As a sequence starts its move: on the first step, not now.
  moveStarted_ = false;
  ended_ = false;
  setStepTouches(follower_.get());
}

void MoveToThen::advanceTo(double seconds) {
  if (ended_) return;
  Node* target = getTarget();
  if (!target) return;
  if (!moveStarted_) {
    moveStarted_ = true;
    start_ = target->getPosition();
    if (follower_) followerStart_ = follower_->getPosition();
  }
  const double duration = getDuration();
  if (seconds + kTimeToleranceSeconds < duration) {
    update(moveProgress(std::max(0.0, seconds), duration));
    return;
  }
  update(1.0f);
  // Marked first: a call may start this very action again, or stop it.
  ended_ = true;
  for (const std::function<void()>& call : calls_) {
    if (!call) continue;
    ActionManager::holdSteppingTarget();
    call();
  }
}

void MoveToThen::update(float t) {
  Node* target = getTarget();
  if (!target || !moveStarted_) return;
  target->setPosition(pointAlongMove(start_, end_, t));
  if (follower_) follower_->setPosition(pointAlongMove(followerStart_, followerEnd_, t));
}

}  // namespace engine

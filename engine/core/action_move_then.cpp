/*
 * Runs a move to a point and then a list of calls as one action. advanceTo drives it: the first
 * step takes the start points, each step before the end places the nodes through update, and the
 * step that reaches the duration sets the end point and makes the calls. startWithTarget clears
 * both flags, so the same object can run again.
 */
#include "engine/core/action_move_then.h"

#include <algorithm>

#include "engine/core/action_manager.h"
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
      path_(position, std::move(follower), followerOffset),
      calls_(std::move(calls)) {
  // Its calls hold the target themselves while they run.
  setStepMayDestroyTarget(false);
}

RefPtr<Action> MoveToThen::doClone() const {
  return RefPtr<MoveToThen>(new MoveToThen(*this));
}

void MoveToThen::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // As a sequence starts its move: on the first step, not now.
  moveStarted_ = false;
  ended_ = false;
  setStepTouches(path_.follower());
}

void MoveToThen::advanceTo(double seconds) {
  if (ended_) return;
  Node* target = getTarget();
  if (!target) return;
  if (!moveStarted_) {
    moveStarted_ = true;
    path_.begin(*target);
  }
  const double duration = getDuration();
  // Falling short of the duration by no more than the tolerance counts as the end. A zero duration
  // therefore begins and ends within a first step at 0 seconds.
  if (seconds + kTimeToleranceSeconds < duration) {
    update(moveProgress(std::max(0.0, seconds), duration));
    return;
  }
  update(1.0f);
  // Marked first: a call may start this very action again, or stop it.
  ended_ = true;
  for (const std::function<void()>& call : calls_) {
    if (!call) continue;
    // Held before the call, which may release the target.
    ActionManager::holdSteppingTarget();
    call();
  }
}

void MoveToThen::update(float t) {
  Node* target = getTarget();
  // Before the first step, begin() has not yet taken this run's start points, so nothing is
  // placed.
  if (target && moveStarted_) path_.place(*target, t);
}

}  // namespace engine

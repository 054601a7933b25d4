#include "engine/core/action_move.h"

#include <algorithm>

namespace engine {

RefPtr<MoveBy> MoveBy::create(float durationSeconds, const Vec2& delta) {
  return RefPtr<MoveBy>(new MoveBy(durationSeconds, delta));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  // Whatever moved the target since our last step shifts our start too.
  start_ += target->getPosition() - previous_;
  const Vec2 position = start_ + delta_ * t;
  target->setPosition(position);
  previous_ = position;
}

RefPtr<Action> MoveBy::doClone() const {
  return RefPtr<MoveBy>(new MoveBy(*this));
}

RefPtr<MoveTo> MoveTo::create(float durationSeconds, const Vec2& position) {
  return RefPtr<MoveTo>(new MoveTo(durationSeconds, position));
}

RefPtr<MoveTo> MoveTo::create(float durationSeconds, const Vec2& position, RefPtr<Node> follower,
                              const Vec2& followerOffset) {
  RefPtr<MoveTo> move(new MoveTo(durationSeconds, position));
  move->follower_ = std::move(follower);
  move->followerEnd_ = position + followerOffset;
  return move;
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  if (follower_) followerStart_ = follower_->getPosition();
  setStepTouches(follower_.get());
}

void MoveTo::advanceTo(double seconds) {
  // What the default does, without the second call through update().
  update(moveProgress(seconds, getDuration()));
}

void MoveTo::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  // The follower's position is worked out as its own move would work it out.
  target->setPosition(pointAlongMove(start_, end_, t));
  if (follower_) follower_->setPosition(pointAlongMove(followerStart_, followerEnd_, t));
}

RefPtr<Action> MoveTo::doClone() const {
  return RefPtr<MoveTo>(new MoveTo(*this));
}

}  // namespace engine

/*
 * Moves a node along a straight line, either by an offset or to a fixed point. MoveBy remembers
 * the position it last wrote, while MoveTo leaves all positions to its FollowedMove. Both take
 * their start points in startWithTarget, so update relies on it having run.
 */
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
  // With start 10 and delta 100, t 0.5 writes 60. If something then shifts the target to 65, start
  // becomes 15 and t 1 writes 115.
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
  return RefPtr<MoveTo>(new MoveTo(durationSeconds, position, std::move(follower), followerOffset));
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  path_.begin(*target);
  setStepTouches(path_.follower());
}

void MoveTo::advanceTo(double seconds) {
  // What the default does, without the second call through update().
  update(moveProgress(seconds, getDuration()));
}

void MoveTo::update(float t) {
  if (Node* target = getTarget()) path_.place(*target, t);
}

RefPtr<Action> MoveTo::doClone() const {
  // The copy shares the follower node instead of cloning it.
  return RefPtr<MoveTo>(new MoveTo(*this));
}

}  // namespace engine

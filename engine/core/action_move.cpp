#include "engine/core/action_move.h"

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

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  Node* target = getTarget();
  if (!target) return;
  // t == 1 lands exactly on the end point, free of interpolation rounding.
  target->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

RefPtr<Action> MoveTo::doClone() const {
  return RefPtr<MoveTo>(new MoveTo(*this));
}

}  // namespace engine

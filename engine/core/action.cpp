/*
 * Turns time into progress: step() chooses a time in seconds, advanceTo() scales it by the
 * duration, and update() receives the result in 0..1.
 */
#include "engine/core/action.h"

#include <algorithm>

#include "engine/core/time_tolerance.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  started_ = true;
}

void Action::stop() {
  target_ = nullptr;
  started_ = false;
}

void Action::update(float) {}

void FiniteTimeAction::advanceTo(double seconds) {
  const double duration = getDuration();
  // Also keeps a zero duration out of the division below.
  if (duration <= 0.0) {
    update(1.0f);
    return;
  }
  // For example, 0.5 s of a 2 s action gives 0.25.
  update(static_cast<float>(std::clamp(seconds / duration, 0.0, 1.0)));
}

void FiniteTimeAction::restart() {
  // Read before stop(), which clears it.
  Node* target = getTarget();
  stop();
  startWithTarget(target);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  // Marked done first: the work may stop or restart this very action.
  done_ = true;
  advanceTo(0.0);
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
  // Within the tolerance of the end, addElapsed() returns the duration itself, so the last update
  // gets exactly 1.
  advanceTo(addElapsed(dt));
}

}  // namespace engine

/*
 * Loops one inner action, for a counted number of rounds or without end. The counted form is
 * handed an absolute position in seconds and finds its place by subtracting the rounds already
 * completed; the endless form adds up frame times itself and takes off one round's length at each
 * wrap. Both start the inner action only on the first advance after startWithTarget, and their
 * stop() passes on to it only if it was started.
 */
#include "engine/core/repeat.h"

#include <algorithm>

#include "engine/core/time_tolerance.h"

namespace engine {

// --- Repeat -------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned int times) {
  if (!action) return nullptr;
  return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

// The base is initialized before inner_, so the duration is read while `action` still holds the
// pointer. `action` must not be null; create checks that.
Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned int times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(std::move(action)),
      times_(times) {
  setStepMayDestroyTarget(inner_->stepMayDestroyTarget());
}

// completed_ and innerStarted_ are not copied, so a copy made in mid-run begins at its first
// round.
Repeat::Repeat(const Repeat& other)
    : ActionInterval(other), inner_(other.inner_->clone()), times_(other.times_) {}

RefPtr<Action> Repeat::doClone() const {
  return RefPtr<Repeat>(new Repeat(*this));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  innerStarted_ = false;
}

void Repeat::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  ActionInterval::stop();
}

void Repeat::advanceTo(double seconds) {
  const double round = inner_->getDuration();
  // Bounded by times_: even a zero-length action runs exactly times_ rounds.
  while (completed_ < times_) {
    if (!innerStarted_) {
      // Started, but not by this object: a clone is run instead, so that two runs do not share one
      // action's state.
      if (inner_->isStarted()) inner_ = inner_->clone();
      inner_->startWithTarget(getTarget());
      innerStarted_ = true;
    }
    // With rounds of 0.5 s and `seconds` = 1.2, local is 1.2, then 0.7, then 0.2: one call
    // finishes two rounds and leaves the third at 0.2.
    const double local = seconds - round * completed_;
    if (local + kTimeToleranceSeconds < round) {
      // A round may end up to the tolerance early, which makes local slightly negative for the
      // next one.
      const double at = std::max(0.0, local);
      if (!inner_->staysAsItIsAt(at)) inner_->advanceTo(at);
      return;
    }
    inner_->advanceTo(round);
    inner_->stop();
    innerStarted_ = false;
    ++completed_;
  }
}

void Repeat::update(float t) {
  advanceTo(static_cast<double>(t) * getDuration());
}

// --- RepeatForever ----------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action) {
  if (!action) return nullptr;
  return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

RepeatForever::RepeatForever(const RepeatForever& other)
    : Action(other), inner_(other.inner_->clone()) {}

RefPtr<Action> RepeatForever::doClone() const {
  return RefPtr<RepeatForever>(new RepeatForever(*this));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
  innerStarted_ = false;
}

void RepeatForever::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  Action::stop();
}

void RepeatForever::startInner() {
  if (inner_->isStarted()) inner_ = inner_->clone();
  inner_->startWithTarget(getTarget());
  innerStarted_ = true;
  // Has to follow the clone above, which may have replaced inner_.
  setStepTouches(inner_.get());
  round_ = inner_->getDuration();
  noteInnerQuietSpan();
}

void RepeatForever::step(float dt) {
  if (!innerStarted_) startInner();
  const double round = round_;
  if (round <= kTimeToleranceSeconds) {
    // A round that takes no time would loop without end within one frame.
    inner_->advanceTo(round);
    inner_->stop();
    innerStarted_ = false;
    return;
  }
  elapsed_ += dt;
  const bool roundEnds = elapsed_ + kTimeToleranceSeconds >= round;
  // Most frames of a looped animation fall between two of its pictures.
  if (!roundEnds && elapsed_ >= innerQuietFrom_ && elapsed_ < innerQuietUntil_) return;
  if (roundEnds) {
    while (elapsed_ + kTimeToleranceSeconds >= round) {
      inner_->advanceTo(round);
      // With rounds of 0.5 s, 1.2 s elapsed wraps twice and leaves 0.2. The clamp covers a round
      // that ended within the tolerance, just before its full length.
      elapsed_ = std::max(0.0, elapsed_ - round);
      inner_->restart();
    }
    // The loop above keeps to the length read before it; a changed duration counts from the next
    // step.
    round_ = inner_->getDuration();
  }
  if (!inner_->staysAsItIsAt(elapsed_)) inner_->advanceTo(elapsed_);
  noteInnerQuietSpan();
}

}  // namespace engine

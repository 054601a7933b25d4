#include "engine/core/sequence.h"

#include <algorithm>

#include "engine/core/time_tolerance.h"

namespace engine {

namespace {

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  double total = 0.0;
  for (const auto& action : actions) {
    if (action) total += action->getDuration();
  }
  return static_cast<float>(total);
}

}  // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
  return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
  return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)) {
  setStepMayDestroyTarget(false);
  steps_.reserve(actions.size());
  double start = 0.0;
  for (auto& action : actions) {
    if (!action) continue;
    const double duration = action->getDuration();
    if (action->stepMayDestroyTarget()) setStepMayDestroyTarget(true);
    steps_.push_back({std::move(action), start});
    start += duration;
  }
}

Sequence::Sequence(const Sequence& other) : ActionInterval(other) {
  steps_.reserve(other.steps_.size());
  for (const Step& step : other.steps_) steps_.push_back({step.action->clone(), step.start});
}

RefPtr<Action> Sequence::doClone() const {
  return RefPtr<Sequence>(new Sequence(*this));
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the step in progress needs this; advanceTo() has already stopped the finished ones.
  if (currentStarted_ && current_ < steps_.size()) steps_[current_].action->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::advanceTo(double seconds) {
  // A step's callback may run new actions or stop this sequence (the stop is
  // deferred to the end of the frame's step by the action manager), but it
  // cannot change the list of steps, so the index stays valid throughout.
  while (current_ < steps_.size()) {
    if (!currentStarted_) {
      Step& step = steps_[current_];
      if (step.action->isStarted()) step.action = step.action->clone();
      step.action->startWithTarget(getTarget());
      currentStarted_ = true;
      running_ = step.action.get();
      setStepTouches(running_);
      runningStart_ = step.start;
      runningDuration_ = running_->getDuration();
    }
    const double local = seconds - runningStart_;
    if (local + kTimeToleranceSeconds < runningDuration_) {
      const double at = std::max(0.0, local);
      // A wait, or an animation between two pictures, has nothing to do.
      if (!running_->staysAsItIsAt(at)) running_->advanceTo(at);
      return;
    }
    running_->advanceTo(runningDuration_);
    running_->stop();
    ++current_;
    currentStarted_ = false;
  }
}

void Sequence::update(float t) {
  advanceTo(static_cast<double>(t) * getDuration());
}

}  // namespace engine

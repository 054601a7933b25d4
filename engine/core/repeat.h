#pragma once

#include "engine/core/action.h"

namespace engine {

/// Runs an action a number of times in a row; its duration is the action's
/// times `times`. Time carries across the rounds exactly as in a Sequence.
class Repeat : public ActionInterval {
 public:
  /// `action` run `times` times (0 runs nothing). Null when `action` is null.
  static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned int times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void advanceTo(double seconds) override;
  void update(float t) override;

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  unsigned int getTimes() const { return times_; }

 protected:
  Repeat(RefPtr<FiniteTimeAction> action, unsigned int times);
  Repeat(const Repeat& other);
  RefPtr<Action> doClone() const override;

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned int times_;
  unsigned int completed_ = 0;
  bool innerStarted_ = false;
};

/// Runs an action again and again until stopped; it is never done. Each round
/// begins with the time the previous one left over, so a looped animation
/// keeps its pace. An action of zero duration runs once per frame.
class RepeatForever : public Action {
 public:
  /// `action` looped forever. Null when `action` is null.
  static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const final { return false; }

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 protected:
  explicit RepeatForever(RefPtr<FiniteTimeAction> action) : inner_(std::move(action)) {
    setStepMayDestroyTarget(inner_->stepMayDestroyTarget());
    setNeverDone();
  }
  RepeatForever(const RepeatForever& other);
  RefPtr<Action> doClone() const override;

 private:
  void startInner();
  // Takes over what the inner action says of its quiet times, so that a
  // frame in them looks at nothing but this action.
  void noteInnerQuietSpan() {
    innerQuietFrom_ = inner_->getQuietFrom();
    innerQuietUntil_ = inner_->getQuietUntil();
  }

  RefPtr<FiniteTimeAction> inner_;
  double elapsed_ = 0.0;  // seconds into the current round
  double round_ = 0.0;    // the inner action's duration, read as a round begins
  double innerQuietFrom_ = 0.0;
  double innerQuietUntil_ = 0.0;
  bool innerStarted_ = false;
};

}  // namespace engine

#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/core/action.h"

namespace engine {

/// Runs actions one after the other; its duration is the sum of theirs.
///
/// Time carries exactly from each step to the next: a step that ends in the
/// middle of a frame hands the rest of that frame to the step after it, and
/// instant steps run at the moment the steps before them have finished, so
/// several steps may run within one frame. An instant step at the very start
/// runs on the sequence's first step. A frame's work is finished even if a
/// step's callback stops the sequence: the steps due at that same moment
/// still run (a coin's sequence removes the coin and then credits it), and
/// the sequence goes no further after that frame.
///
/// The sequence keeps its steps; one that is already running elsewhere when
/// its turn comes is replaced by a copy, so steps may be shared between
/// sequences. Null steps are skipped.
class Sequence : public ActionInterval {
 public:
  /// `Sequence::create({move, delay, call})`.
  static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
  static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
  /// `Sequence::create(move, delay, call)`.
  template <class... Actions>
  requires(sizeof...(Actions) >= 1 &&
           (std::is_convertible_v<const Actions&, RefPtr<FiniteTimeAction>> &&
            ...)) static RefPtr<Sequence> create(const Actions&... actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
  }

  void startWithTarget(Node* target) override;
  void stop() override;
  void advanceTo(double seconds) override;
  void update(float t) override;

  std::size_t getActionCount() const { return steps_.size(); }

 protected:
  explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
  Sequence(const Sequence& other);
  RefPtr<Action> doClone() const override;

 private:
  struct Step {
    RefPtr<FiniteTimeAction> action;
    double start = 0.0;  // seconds from the start of the sequence
  };

  std::vector<Step> steps_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
  // The running step, its start and its duration, kept beside the sequence
  // while it runs: most frames only advance it, without a look into the list.
  FiniteTimeAction* running_ = nullptr;
  double runningStart_ = 0.0;
  double runningDuration_ = 0.0;
};

}  // namespace engine

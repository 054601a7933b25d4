#pragma once

#include <cstddef>

#include "engine/base/ref.h"
#include "engine/core/node.h"
#include "engine/core/time_tolerance.h"

namespace engine {

/// Something that changes a node over time: run with Node::runAction, stepped
/// by the ActionManager once per frame while the node runs and the game loop
/// is not paused.
///
/// Life of an action: startWithTarget() when it is started, a zero-length
/// step(0) in the frame it is started (see ActionManager), then step(dt)
/// every frame until isDone(), then stop(). Stopping it early (stopAction,
/// stopAllActions, cleanup) also calls stop(); an action whose target is
/// destroyed is dropped without a stop() call. An action object runs on one
/// target at a time: running one that is already running starts a copy.
class Action : public Ref {
 public:
  Action& operator=(const Action&) = delete;

  /// A fresh, unstarted copy with the same parameters and tag.
  RefPtr<Action> clone() const { return doClone(); }

  /// Prepares the action to act on `target` from now on.
  virtual void startWithTarget(Node* target);
  /// Ends the action; the target is left as the action last set it.
  virtual void stop();
  /// Advances the action by `dt` seconds of frame time.
  virtual void step(float dt) = 0;
  /// Sets the state for progress `t` in 0..1 (0 = start, 1 = end).
  virtual void update(float t);
  /// Whether the action has finished; the manager then stops and drops it.
  virtual bool isDone() const { return true; }
  /// step(dt), then isDone(): what the action manager calls each frame. An
  /// action that can answer both in one call overrides it.
  virtual bool stepThenIsDone(float dt) {
    step(dt);
    return isDone();
  }

  /// The node the action acts on while started (null otherwise). Non-owning.
  Node* getTarget() const { return target_; }
  /// Whether the action has been started and not stopped since.
  bool isStarted() const { return started_; }
  /// Tag: any integer; default kInvalidTag. Used by stopActionByTag and getActionByTag.
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

  /// Whether a step may run code that could destroy the target (a game's
  /// own action, say); the action manager then holds the target through
  /// each step. The engine's moves, waits and animations only change their
  /// target, its callbacks hold the target themselves while they call, and
  /// sequences and repeats answer for their parts: a frame of those touches
  /// no reference count.
  bool stepMayDestroyTarget() const { return stepMayDestroyTarget_; }

  /// An object the next step is likely to read or write besides the action
  /// and its target (a follower it moves, the inner action it steps), or
  /// null. The action manager asks the memory for it a little ahead of the
  /// step; it is a hint only, never followed.
  const void* getStepTouches() const { return stepTouches_; }

 protected:
  Action() = default;
  // A copy keeps the parameters and the tag, not the running state.
  Action(const Action& other)
      : Ref(other),
        tag_(other.tag_),
        stepMayDestroyTarget_(other.stepMayDestroyTarget_),
        neverDone_(other.neverDone_) {}

  virtual RefPtr<Action> doClone() const = 0;
  /// For actions whose steps only change their target (see stepMayDestroyTarget).
  void setStepMayDestroyTarget(bool may) { stepMayDestroyTarget_ = may; }
  /// For actions whose isDone() is false for good: the manager then does not ask.
  void setNeverDone() { neverDone_ = true; }
  /// See getStepTouches.
  void setStepTouches(const void* object) { stepTouches_ = object; }

 private:
  friend class ActionManager;

  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
  bool started_ = false;
  bool managed_ = false;
  bool stepMayDestroyTarget_ = true;
  bool neverDone_ = false;
  std::size_t entryIndex_ = 0;  // where the manager keeps it, while managed
  const void* stepTouches_ = nullptr;
};

/// An action with a fixed duration, which sequences and repeats can chain.
///
/// Composite actions drive their parts through advanceTo(seconds), with the
/// exact time since the part started, so that time carries from one part to
/// the next without loss: in "move 0.2 s; wait 0.3 s; call", the call comes
/// on the frame where 0.5 s have elapsed. A new kind of action (a frame
/// animation, say) overrides update(t) and, if it needs the exact time,
/// advanceTo(seconds) too.
class FiniteTimeAction : public Action {
 public:
  /// Duration in seconds (0 for an instant action).
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }

  /// A fresh, unstarted copy.
  RefPtr<FiniteTimeAction> clone() const { return staticRefCast<FiniteTimeAction>(doClone()); }

  /// Brings the action to `seconds` after its start (0 ≤ seconds ≤ duration).
  /// Default: update(seconds / duration), or update(1) for a zero duration.
  virtual void advanceTo(double seconds);
  /// Whether advanceTo(seconds) would change nothing at all now (an
  /// animation between two pictures, a wait): sequences and repeats then
  /// leave the call out. False unless the action says otherwise.
  bool staysAsItIsAt(double seconds) const {
    return seconds >= quietFrom_ && seconds < quietUntil_;
  }
  /// The times for which staysAsItIsAt is true now: [from, until).
  double getQuietFrom() const { return quietFrom_; }
  double getQuietUntil() const { return quietUntil_; }

  /// Starts the action again from its beginning on the target it runs on:
  /// the same as stop() and then startWithTarget() with that target, which
  /// a repeat does at each round. Default: exactly those two calls; an
  /// action may keep what it worked out about the target.
  virtual void restart();

 protected:
  FiniteTimeAction() = default;
  explicit FiniteTimeAction(float durationSeconds) : duration_(durationSeconds) {}
  FiniteTimeAction(const FiniteTimeAction&) = default;

  /// Declares that advanceTo changes nothing for times in [from, until)
  /// (until the next call; an empty span, from ≥ until, for none).
  void setQuietSpan(double from, double until) {
    quietFrom_ = from;
    quietUntil_ = until;
  }

 private:
  float duration_ = 0.0f;
  double quietFrom_ = 0.0;
  double quietUntil_ = 0.0;
};

/// An action that does its work at once, on its first step (a callback).
class ActionInstant : public FiniteTimeAction {
 public:
  RefPtr<ActionInstant> clone() const { return staticRefCast<ActionInstant>(doClone()); }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 protected:
  ActionInstant() = default;
  ActionInstant(const ActionInstant& other) : FiniteTimeAction(other) {}

 private:
  bool done_ = false;
};

/// An action that spreads its work over its duration.
class ActionInterval : public FiniteTimeAction {
 public:
  RefPtr<ActionInterval> clone() const { return staticRefCast<ActionInterval>(doClone()); }

  void startWithTarget(Node* target) override;
  /// Adds `dt` to the elapsed time and advances to it (at most the duration).
  void step(float dt) override;
  bool isDone() const override { return elapsed_ + kTimeToleranceSeconds >= getDuration(); }
  /// Seconds elapsed since the start (may pass the duration on the last step).
  double getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(float durationSeconds) : FiniteTimeAction(durationSeconds) {}
  ActionInterval(const ActionInterval& other) : FiniteTimeAction(other) {}

  /// The bookkeeping half of step(): adds `dt` to the elapsed time and gives
  /// the time to advance to (the duration, once it is reached). For an
  /// action whose step calls its own advanceTo directly.
  double addElapsed(float dt) {
    elapsed_ += dt;
    const double duration = getDuration();
    return elapsed_ + kTimeToleranceSeconds >= duration ? duration : elapsed_;
  }

 private:
  double elapsed_ = 0.0;
};

}  // namespace engine

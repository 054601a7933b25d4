#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Runs timed callbacks on the main thread, once per frame (step 4 of the
/// director's frame, after the actions, unless the game loop is paused).
///
/// Each timer accumulates, in double precision, the frame time since it last
/// fired. When the accumulated time reaches its interval (within
/// kTimeToleranceSeconds), it fires with the accumulated time as argument
/// (so dt is never below the interval), then the interval is subtracted and
/// the remainder carried into the next round (and counted again in the next
/// call's dt); a remainder that still reaches the interval after a long frame
/// is dropped, so a timer fires at most once per frame. Interval 0 fires every frame with
/// the frame time. So a 0.2 s timer at 60 frames per second fires every 12th
/// frame with dt ≈ 0.2, and a 0.03 s timer fires on 5 frames of every 9, on
/// average 33.3 times a second, with dt of 1/30 or 1/60 + carry.
///
/// Timers fire in the order in which they were first scheduled. A timer
/// belongs to a target node (or to none) and is keyed by a string, unique per
/// target; scheduling a key that is already scheduled only sets its interval
/// again. A timer advances only while its target is running and starts with
/// the frame after the one in which it was scheduled (or its target entered
/// the stage); one scheduled between frames starts with the next frame. It
/// holds a raw pointer to the target (the target's destructor unschedules
/// it) and keeps the target alive while its callback runs. Callbacks may
/// schedule and unschedule anything, themselves included.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Calls `callback(dt)` every `intervalSeconds` (≥ 0; 0 = every frame) for
  /// `target` (null: no target, always active) under `key`.
  void schedule(Callback callback, Node* target, const std::string& key, float intervalSeconds);
  /// Calls `callback(dt)` once, when `delaySeconds` have accumulated, then
  /// removes the timer.
  void scheduleOnce(Callback callback, Node* target, const std::string& key, float delaySeconds);
  void unschedule(const std::string& key, const Node* target);
  void unscheduleAllForTarget(const Node* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const Node* target) const;
  /// The interval of a scheduled timer in seconds, or a negative value when none.
  float getInterval(const std::string& key, const Node* target) const;
  /// Number of scheduled timers.
  std::size_t getTimerCount() const;

  /// Opens frame number `frame` (the director's frame counter).
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  /// Advances every timer by `dt` seconds and fires those that are due.
  void update(float dt);

 private:
  struct Timer;

  void add(Callback callback, Node* target, const std::string& key, float interval, bool once);
  Timer* find(const std::string& key, const Node* target) const;
  void retire(Timer& timer);
  void compact();

  // shared_ptr: a callback may schedule new timers, which can move the
  // vector; the firing timer must not move under its own call.
  std::vector<std::shared_ptr<Timer>> timers_;
  std::uint64_t frame_ = 0;
  bool updating_ = false;
  std::size_t retired_ = 0;
};

}  // namespace engine

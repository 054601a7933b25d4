/*
 * Keeps keyed timers in one list, in the order they were added, and fires the due ones in a single
 * pass per update. Removal only marks a timer as retired; compact erases the marked ones, but not
 * during a pass, so callbacks can add and remove timers while the loop goes on by index.
 * beginFrame has to raise the frame number before update, because timers added and targets entered
 * in the current frame are skipped.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/base/ref.h"
#include "engine/core/node.h"
#include "engine/core/time_tolerance.h"

namespace engine {

struct Scheduler::Timer {
  Callback callback;
  Node* target = nullptr;
  std::string key;
  double interval = 0.0;
  double accumulated = 0.0;
  bool once = false;
  bool retired = false;
  std::uint64_t addedFrame = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Node* target, const std::string& key,
                         float intervalSeconds) {
  add(std::move(callback), target, key, intervalSeconds, false);
}

void Scheduler::scheduleOnce(Callback callback, Node* target, const std::string& key,
                             float delaySeconds) {
  add(std::move(callback), target, key, delaySeconds, true);
}

void Scheduler::add(Callback callback, Node* target, const std::string& key, float interval,
                    bool once) {
  assert(callback && "schedule: empty callback");
  // Where NDEBUG removes the assert, this keeps out an empty std::function, which would throw when
  // called.
  if (!callback) return;
  const double seconds = std::max(0.0, static_cast<double>(interval));
  // The new callback is dropped and the accumulated time stays: a timer 0.4 s into a 1 s interval
  // that is set to 0.3 is due at its next advance.
  if (Timer* existing = find(key, target)) {
    existing->interval = seconds;
    existing->once = once;
    return;
  }
  auto timer = std::make_shared<Timer>();
  timer->callback = std::move(callback);
  timer->target = target;
  timer->key = key;
  timer->interval = seconds;
  timer->once = once;
  timer->addedFrame = frame_;
  timers_.push_back(std::move(timer));
}

Scheduler::Timer* Scheduler::find(const std::string& key, const Node* target) const {
  for (const auto& timer : timers_) {
    if (!timer->retired && timer->target == target && timer->key == key) return timer.get();
  }
  return nullptr;
}

// Leaves the callback in place, since it may be the one now running. The early return keeps
// retired_ exact, which getTimerCount relies on.
void Scheduler::retire(Timer& timer) {
  if (timer.retired) return;
  timer.retired = true;
  timer.target = nullptr;
  ++retired_;
}

void Scheduler::compact() {
  if (updating_ || retired_ == 0) return;
  std::erase_if(timers_, [](const auto& timer) { return timer->retired; });
  retired_ = 0;
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
  if (Timer* timer = find(key, target)) retire(*timer);
  compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
  for (const auto& timer : timers_) {
    // The retired check matters for a null `target`, which retired timers have too.
    if (!timer->retired && timer->target == target) retire(*timer);
  }
  compact();
}

void Scheduler::unscheduleAll() {
  for (const auto& timer : timers_) retire(*timer);
  compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
  return find(key, target) != nullptr;
}

float Scheduler::getInterval(const std::string& key, const Node* target) const {
  const Timer* timer = find(key, target);
  // Stored intervals are clamped to 0 or more, so -1 cannot be mistaken for one.
  return timer ? static_cast<float>(timer->interval) : -1.0f;
}

std::size_t Scheduler::getTimerCount() const {
  return timers_.size() - retired_;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Timers added by callbacks during this pass wait for the next frame.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Not a copy of the handle: no timer is freed while the pass runs (see
    // compact), and a timer added meanwhile moves the handles, not the timers.
    Timer* const timer = timers_[i].get();
    if (timer->retired || timer->addedFrame >= frame_) continue;
    Node* target = timer->target;
    // Skipped before any time is added, so a timer whose target is not running keeps what it had
    // accumulated.
    if (target && (!target->isRunning() || target->getEnteredFrame() >= frame_)) continue;

    timer->accumulated += dt;
    if (timer->accumulated + kTimeToleranceSeconds < timer->interval) continue;

    const double elapsed = timer->accumulated;
    // For a 0.03 s interval, 0.04 accumulated leaves 0.01 to carry, while 0.1 leaves 0.07, which
    // is dropped below. Interval 0 ends at 0 each time, so its callback gets the frame time alone.
    timer->accumulated -= timer->interval;
    if (timer->accumulated < 0.0 || timer->accumulated + kTimeToleranceSeconds >= timer->interval) {
      timer->accumulated = 0.0;
    }
    // Retired before the call, so a callback that schedules the same key again gets a new timer
    // instead of changing this one.
    if (timer->once) retire(*timer);
    const RefPtr<Node> keepAlive(target);
    timer->callback(static_cast<float>(elapsed));
  }
  updating_ = false;
  compact();
}

}  // namespace engine

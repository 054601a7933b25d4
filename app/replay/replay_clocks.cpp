/*
 * Two clocks for recording a run and playing it back: one passes on real readings, the other hands
 * out stored ones. Their elapsedSeconds use the last reading and take no new one, so asking leaves
 * the recorded sequence unchanged.
 */
#include "app/replay/replay_clocks.h"

#include "app/replay/replay.h"

namespace replay {

RecordingClock::RecordingClock(std::shared_ptr<engine::Clock> source)
    : source_(source ? std::move(source) : std::make_shared<engine::RealClock>()),
      origin_(source_->now()),
      last_(origin_) {}

engine::WallTime RecordingClock::now() const {
  last_ = source_->now();
  if (listener_) listener_(last_);
  return last_;
}

double RecordingClock::elapsedSeconds() const {
  return static_cast<double>(microsSince(origin_, last_)) / 1e6;
}

void ReplayClock::startFrame(std::vector<std::int64_t> readings) {
  readings_ = std::move(readings);
  taken_ = 0;
  overdrawn_ = false;
}

engine::WallTime ReplayClock::now() const {
  if (taken_ < readings_.size()) {
    last_ = readings_[taken_];
  } else {
    // last_ stays as it was: after readings 100 and 350, a third call gives 350 again.
    overdrawn_ = true;
  }
  ++taken_;
  return wallTimeAfter(origin_, last_);
}

double ReplayClock::elapsedSeconds() const {
  return static_cast<double>(last_) / 1e6;
}

}  // namespace replay

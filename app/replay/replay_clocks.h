#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/clock.h"

namespace replay {

/// The desktop's clock: the machine's wall time, with every reading the game
/// takes handed to a listener (the replay recorder) and the last one kept.
/// Main thread only.
class RecordingClock final : public engine::Clock {
 public:
  /// Reads `source` (null: the machine's wall time). Takes the first
  /// reading: the origin that later ones are measured from.
  explicit RecordingClock(std::shared_ptr<engine::Clock> source = nullptr);
  engine::WallTime now() const override;

  /// Hears every reading after the origin, in order. Empty: nobody.
  void setListener(std::function<void(engine::WallTime)> listener) {
    listener_ = std::move(listener);
  }
  engine::WallTime origin() const { return origin_; }
  /// Seconds from the origin to the last reading (0 before any): the game's
  /// time as a dump or a sound's record tells it.
  double elapsedSeconds() const;

 private:
  std::shared_ptr<engine::Clock> source_;
  engine::WallTime origin_;
  mutable engine::WallTime last_;
  std::function<void(engine::WallTime)> listener_;
};

/// The clock of a replay: it gives the game the readings a recording took,
/// in the order it took them, frame by frame. Reading more than a frame
/// recorded (the game has gone its own way) gives the frame's last reading
/// again and is noted. Main thread only.
class ReplayClock final : public engine::Clock {
 public:
  /// Readings are microseconds after `origin`.
  explicit ReplayClock(engine::WallTime origin) : origin_(origin) {}
  engine::WallTime now() const override;

  /// Lets the game take the next frame's readings (the first frame's are
  /// also those taken at the launch, so they are handed on before it).
  void startFrame(std::vector<std::int64_t> readings);
  /// How many readings the frame was given, and how many it recorded.
  std::size_t takenInFrame() const { return taken_; }
  std::size_t recordedInFrame() const { return readings_.size(); }
  /// Whether the game asked for more readings than the frame recorded.
  bool overdrawn() const { return overdrawn_; }
  /// Seconds from the origin to the last reading given (0 before any).
  double elapsedSeconds() const;

 private:
  engine::WallTime origin_;
  std::vector<std::int64_t> readings_;
  mutable std::size_t taken_ = 0;
  mutable bool overdrawn_ = false;
  mutable std::int64_t last_ = 0;
};

}  // namespace replay

#pragma once

#include <cstdint>

namespace engine {

/// A moment of wall time, as seconds and microseconds since the Unix epoch.
struct WallTime {
  std::int64_t seconds = 0;
  std::int64_t microseconds = 0;  ///< 0 to 999999

  /// Milliseconds since the epoch: seconds × 1000 + microseconds / 1000, in 64 bits.
  std::int64_t milliseconds() const { return seconds * 1000 + microseconds / 1000; }
  /// Seconds since the epoch as a double.
  double toSeconds() const { return static_cast<double>(seconds) + microseconds / 1e6; }
};

/// The one source of time for the director, the scheduler, the actions and the
/// game's own timing. Real in the desktop game, virtual in tests and the
/// headless runner, where it moves only when the director runs a frame.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime now() const = 0;
};

/// Wall time of the machine (gettimeofday).
class RealClock final : public Clock {
 public:
  WallTime now() const override;
};

/// Time that moves only when told to; starts at a fixed moment so that runs repeat.
class VirtualClock final : public Clock {
 public:
  /// Starts at `start` (default: 2026-01-01 00:00:00 UTC).
  explicit VirtualClock(WallTime start = WallTime{1767225600, 0});
  WallTime now() const override;
  /// Moves the clock on by `seconds` (≥ 0).
  void advance(double seconds);
  /// Seconds advanced since the start.
  double elapsedSeconds() const { return elapsed_; }

 private:
  WallTime start_;
  double elapsed_ = 0.0;
};

}  // namespace engine

#pragma once

#include <optional>

namespace desktop {

/// Keeps a real-time frame loop on its cadence: after each frame it says how
/// long to wait before the next one should start. Deadlines step by the
/// interval, so a frame that runs a little late is made up by a shorter wait
/// after the next one and the average rate holds; a loop that falls more than
/// one whole interval behind (a stall, a dragged window) starts a fresh
/// cadence instead of racing through the missed frames.
class FramePacer {
 public:
  /// `intervalSeconds` > 0: 1/60 for 60 frames per second.
  explicit FramePacer(double intervalSeconds) : interval_(intervalSeconds) {}

  /// Changes the interval from the next deadline on (ignored unless > 0).
  void setInterval(double intervalSeconds);
  double interval() const { return interval_; }

  /// Call when a frame is done, with the time now (seconds on any steady
  /// clock); returns the seconds to wait (≥ 0) before the next frame.
  double frameDone(double nowSeconds);

 private:
  double interval_;
  std::optional<double> deadline_;
};

}  // namespace desktop

/*
 * Steps a deadline by one interval per frame and returns the time left until it.
 */
#include "app/sdl/frame_pacer.h"

#include <algorithm>

namespace desktop {

void FramePacer::setInterval(double intervalSeconds) {
  if (intervalSeconds > 0.0) interval_ = intervalSeconds;
}

double FramePacer::frameDone(double nowSeconds) {
  deadline_ = deadline_ ? *deadline_ + interval_ : nowSeconds + interval_;
  // With interval 0.016, a deadline 0.020 behind restarts at now and the wait is 0.
  if (*deadline_ < nowSeconds - interval_) deadline_ = nowSeconds;
  return std::max(0.0, *deadline_ - nowSeconds);
}

}  // namespace desktop

#include "engine/base/clock.h"

#include <sys/time.h>

#include <cassert>
#include <cmath>

namespace engine {

WallTime RealClock::now() const {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return WallTime{tv.tv_sec, tv.tv_usec};
}

VirtualClock::VirtualClock(WallTime start) : start_(start) {}

WallTime VirtualClock::now() const {
  // Rounded to the microsecond from the exact elapsed seconds, so that error
  // never accumulates frame after frame.
  const std::int64_t total =
      start_.seconds * 1000000 + start_.microseconds + std::llround(elapsed_ * 1e6);
  return WallTime{total / 1000000, total % 1000000};
}

void VirtualClock::advance(double seconds) {
  assert(seconds >= 0.0);
  elapsed_ += seconds;
}

}  // namespace engine

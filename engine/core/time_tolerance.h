#pragma once

namespace engine {

/// How close (in seconds) accumulated frame time must come to a deadline to
/// count as having reached it. Frame times are summed in double precision
/// while intervals and durations are floats (0.2f is 0.2000000030 s, a float
/// of a few seconds is off by up to 2.4e-7 s), so without a tolerance twelve
/// frames of 1/60 s would fall a hair short of 0.2 s and fire one frame late.
/// One microsecond is far above that rounding and far below a frame.
inline constexpr double kTimeToleranceSeconds = 1e-6;

}  // namespace engine

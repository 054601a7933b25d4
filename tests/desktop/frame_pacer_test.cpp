#include "app/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kInterval = 1.0 / 60.0;

TEST(FramePacerTest, WaitsOutTheRestOfEachIntervalAndMakesUpForALateFrame) {
  desktop::FramePacer pacer(kInterval);
  // Frames that take 5 ms wait the rest of the interval.
  double now = 10.0;
  EXPECT_NEAR(pacer.frameDone(now), kInterval, 1e-9);
  now += kInterval + 0.005;
  EXPECT_NEAR(pacer.frameDone(now), kInterval - 0.005, 1e-9);
  // A frame 4 ms over its deadline starts the next one at once, and the one
  // after waits less, so the cadence (and 60 frames per second) holds.
  now = 10.0 + 3 * kInterval + 0.004;
  EXPECT_EQ(pacer.frameDone(now), 0.0);
  now += 0.001;
  EXPECT_NEAR(pacer.frameDone(now), 4 * kInterval - (now - 10.0), 1e-9);
}

TEST(FramePacerTest, AStallStartsAFreshCadenceInsteadOfRacingToCatchUp) {
  desktop::FramePacer pacer(kInterval);
  double now = 0.0;
  pacer.frameDone(now);
  now = 0.5;  // thirty frames late
  EXPECT_EQ(pacer.frameDone(now), 0.0);
  EXPECT_NEAR(pacer.frameDone(now + 0.002), kInterval - 0.002, 1e-9);
}

TEST(FramePacerTest, ANewIntervalAppliesFromTheNextDeadline) {
  desktop::FramePacer pacer(kInterval);
  pacer.frameDone(0.0);
  pacer.setInterval(0.1);
  pacer.setInterval(0.0);   // ignored
  pacer.setInterval(-1.0);  // ignored
  EXPECT_NEAR(pacer.frameDone(kInterval), 0.1, 1e-9);
}

}  // namespace

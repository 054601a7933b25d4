/*
 * Checks the joystick's geometry on one circle of radius 110 around (150, 150): which touches
 * start it, where the knob lands and which angle in degrees follows.
 */
#include "game/input/rocker_geometry.h"

#include <gtest/gtest.h>

namespace {

const engine::Vec2 kCenter{150.0f, 150.0f};
constexpr float kRadius = 110.0f;

TEST(RockerGeometryTest, ActivationIsStrictlyInside) {
  EXPECT_TRUE(rockerAccepts(kCenter, kRadius, {259.0f, 150.0f}));
  EXPECT_FALSE(rockerAccepts(kCenter, kRadius, {260.0f, 150.0f}));
  EXPECT_TRUE(rockerAccepts(kCenter, kRadius, kCenter));
}

TEST(RockerGeometryTest, KnobClampsOntoTheCircle) {
  struct Case {
    engine::Vec2 finger;
    engine::Vec2 knob;
    float angle;
  };
  // Angles are compared exactly, so the expected values carry the float rounding of the conversion
  // to degrees, such as 90.0000076 for straight up.
  const Case cases[] = {
      {{400.0f, 150.0f}, {260.0f, 150.0f}, 0.0f},
      {{150.0f, 300.0f}, {150.0f, 260.0f}, 90.0000076f},
      {{40.0f, 150.0f}, {40.0f, 150.0f}, 180.0000153f},  // exactly on the circle: kept
      {{0.0f, 150.0f}, {40.0f, 150.0f}, 180.0000153f},
      {{150.0f, 0.0f}, {150.0f, 40.0f}, -90.0000076f},
      {{200.0f, 150.0f}, {200.0f, 150.0f}, 0.0f},
  };
  for (const auto& c : cases) {
    const engine::Vec2 knob = rockerKnobPoint(kCenter, kRadius, c.finger);
    EXPECT_FLOAT_EQ(knob.x, c.knob.x);
    EXPECT_FLOAT_EQ(knob.y, c.knob.y);
    EXPECT_EQ(rockerAngle(knob - kCenter), c.angle);
  }
  // The offset (-150, -150) is about 212 long, so the knob comes back to 110 along the same
  // diagonal.
  const engine::Vec2 diagonal = rockerKnobPoint(kCenter, kRadius, {0.0f, 0.0f});
  EXPECT_NEAR(diagonal.distance(kCenter), kRadius, 1e-4f);
  EXPECT_EQ(rockerAngle(diagonal - kCenter), -135.0f);
  EXPECT_EQ(rockerAngle({0.0f, 0.0f}), 0.0f);
}

}  // namespace

/*
 * Converts vectors to degrees and back through one shared constant.
 */
#include "game/actors/angles.h"

#include <cmath>

float angleDegrees(engine::Vec2 v) {
  // atan2 takes y first: (0, 1) gives about 90 degrees, facing UP.
  const float radians = std::atan2(v.y, v.x);
  const float scaled = radians * 180.0f;
  return static_cast<float>(static_cast<double>(scaled) / kGamePi);
}

engine::Vec2 unitVectorForDegrees(float degrees) {
  const double radians = static_cast<double>(degrees) * kGamePi / 180.0;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

/*
 * Stateless circle arithmetic behind the joystick: one test and two conversions on plain vectors.
 */
#include "game/input/rocker_geometry.h"

#include "game/actors/angles.h"

bool rockerAccepts(engine::Vec2 center, float radius, engine::Vec2 location) {
  return location.distance(center) < radius;
}

engine::Vec2 rockerKnobPoint(engine::Vec2 center, float radius, engine::Vec2 location) {
  // With radius 50 around (0, 0), a finger at (60, 80) is 100 away and gives (30, 40).
  if (location.distance(center) > radius) {
    return center + (location - center).getNormalized() * radius;
  }
  return location;
}

float rockerAngle(engine::Vec2 offset) {
  return angleDegrees(offset.getNormalized());
}

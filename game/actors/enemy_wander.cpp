/*
 * Computes where enemies enter, how their heading turns and whether a point is within bounds; the
 * random results depend only on the values drawn.
 */
#include "game/actors/enemy_wander.h"

#include <cstdlib>

bool insideEnemyBounds(engine::Vec2 p) {
  return p.x >= -kFieldMargin && p.x <= kFieldWidth + kFieldMargin && p.y >= -kFieldMargin &&
         p.y <= kFieldHeight + kFieldMargin;
}

engine::Vec2 spawnPointFromDraws(const RandomDraw& draw) {
  // Half-spans of the sides around their middles (810 and 1440): they reach
  // one point short of the corners.
  constexpr long kHalfHeightSpan = 1110;
  constexpr long kHalfWidthSpan = 1740;
  constexpr long kMiddleY = 810;
  constexpr long kMiddleX = 1440;

  const long side = draw() % 4;
  if (side == 0 || side == 2) {
    // Separate statements fix the draw order: draws 0, 1, 5 give the point (-300, 815).
    const long s = draw() % 2;
    const long d = draw() % kHalfHeightSpan;
    const long y = s == 0 ? kMiddleY - d : kMiddleY + d;
    const float x = side == 0 ? -kFieldMargin : kFieldWidth + kFieldMargin;
    return {x, static_cast<float>(y)};
  }
  const long s = draw() % 2;
  const long d = draw() % kHalfWidthSpan;
  const long x = s == 0 ? kMiddleX - d : kMiddleX + d;
  const float y = side == 1 ? -kFieldMargin : kFieldHeight + kFieldMargin;
  return {static_cast<float>(x), y};
}

float turnedAngle(float angle, const RandomDraw& draw) {
  const long d = draw() % 30 + 20;
  if (draw() % 2 == 0) {
    angle -= static_cast<float>(d);
  } else {
    angle += static_cast<float>(d);
  }
  // A turn is at most 49 degrees, so one wrap suffices for an angle already within ±180: 170 + 40
  // = 210 becomes -150.
  if (angle > 180.0f) {
    angle -= 360.0f;
  } else if (angle < -180.0f) {
    angle += 360.0f;
  }
  return angle;
}

long lrand48Draw() {
  // lrand48 keeps one state for the whole process, so its other callers shift this sequence.
  return lrand48();
}

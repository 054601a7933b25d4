#pragma once

#include <cstdint>

/// What an actor is doing. Only setState() changes it; the animation
/// routines read it to decide whether a running animation still fits.
enum STATE : std::int32_t {
  IDLE = 0,     ///< standing
  WALK = 1,     ///< walking
  ATTACK = 2,   ///< normal attack
  SKILL = 3,    ///< hero skill
  INJURED = 4,  ///< hit, knocked back
  DEAD = 5,     ///< killed, dying
};

/// Facing in eight steps clockwise from up. The three left facings play the
/// right-facing art mirrored (horizontal scale −1).
enum DIR : std::int32_t {
  UP = 0,          ///< 67.5 ≤ a < 112.5, variant 1
  UP_RIGHT = 1,    ///< 22.5 ≤ a < 67.5, variant 2
  RIGHT = 2,       ///< −22.5 ≤ a < 22.5, variant 3
  DOWN_RIGHT = 3,  ///< −67.5 ≤ a < −22.5, variant 4
  DOWN = 4,        ///< −112.5 ≤ a < −67.5, variant 5
  DOWN_LEFT = 5,   ///< −157.5 ≤ a < −112.5, variant 4 mirrored
  LEFT = 6,        ///< a ≥ 157.5 or a < −157.5, variant 3 mirrored
  UP_LEFT = 7,     ///< 112.5 ≤ a < 157.5, variant 2 mirrored
};

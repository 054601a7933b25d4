#pragma once

#include "engine/base/vec2.h"

// The game turns vectors into angles with the divisor 3.1415926 rather than
// full-precision π, so angles away from 0 come out a hair larger in
// magnitude than the true ones (straight left is 180.0000153, not 180). The
// facings, the joystick and the enemies' headings all rely on the same
// rounding, so every conversion goes through these two helpers.

/// The constant the game converts degrees and radians with.
inline constexpr double kGamePi = 3.1415926;

/// Angle of `v` in degrees, counter-clockwise from +x: atan2 in single
/// precision, × 180 in single precision, ÷ 3.1415926 in double precision,
/// back to float. 0 for the zero vector.
float angleDegrees(engine::Vec2 v);

/// The unit vector at `degrees`: (cos r, sin r) with r = degrees × 3.1415926
/// / 180, computed in double precision and stored as floats.
engine::Vec2 unitVectorForDegrees(float degrees);

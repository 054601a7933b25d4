#pragma once

#include <functional>

#include "engine/base/rect.h"
#include "engine/base/vec2.h"
#include "game/battle/battle_constants.h"

// The enemies' random geometry, written over a source of draws so that the
// exact order and reduction of the draws can be checked with scripted values.
// The game feeds it lrand48 (non-negative 31-bit integers).

/// One draw of the random generator.
using RandomDraw = std::function<long()>;

/// How far outside the field enemies enter and are culled.
inline constexpr float kFieldMargin = 300.0f;

/// Whether `p` lies inside the culling rectangle (−300, −300) … (3180, 1920),
/// bounds inclusive.
bool insideEnemyBounds(engine::Vec2 p);

/// A spawn point on the sides of the culling rectangle. Draws, in order:
/// side = draw % 4; then s = draw % 2 and d = draw % 1110 (sides 0 and 2:
/// x = −300 or 3180, y = 810 ∓ d) or d = draw % 1740 (sides 1 and 3:
/// y = −300 or 1920, x = 1440 ∓ d); minus for s = 0.
engine::Vec2 spawnPointFromDraws(const RandomDraw& draw);

/// `angle` (degrees) turned by a random 20 … 49 degrees: d = draw % 30 + 20,
/// then minus d if draw % 2 is 0, else plus d; above 180 wraps by −360, below
/// −180 by +360.
float turnedAngle(float angle, const RandomDraw& draw);

/// The game's own generator, lrand48.
long lrand48Draw();

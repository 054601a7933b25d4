#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/figures.h"

namespace assetgen {

/// A quadrilateral in scene points around an actor's reference point, x right, y up.
using Quad = std::array<std::array<int, 2>, 4>;

/// The body an actor can be hit in: a box centred on its position, as wide as its body
/// and as tall as its figure (drawn 4/3 taller by the game), a little inside the outline.
Quad bodyQuad(const FigureSpec& figure);

/// The reach of `reach` along facing `dir` (0 up, clockwise to 7 up-left): a trapezoid
/// from the body outwards.
Quad reachQuad(const ReachSpec& reach, int dir);

/// The skill's area: a box of the skill's reach around the reference point.
Quad areaQuad(const ReachSpec& reach);

/// "hero/hero_collision.json": entries for hero kinds 1 to 3 (`figures` must hold them).
std::string heroCollisionJson(const std::vector<FigureSpec>& figures);
/// "npc/npc_collision.json": entries for enemy kinds 1 to 16.
std::string enemyCollisionJson(const std::vector<FigureSpec>& figures);

}  // namespace assetgen

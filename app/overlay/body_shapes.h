#pragma once

#include <vector>

#include "engine/base/vec2.h"

class GEnemy;
class Hero;

namespace overlay {

/// The collision polygons the overlay draws, relative to the actor's place
/// (empty where the collision data has none): the hero's body, an enemy's
/// body, and the reach of a normal attack of `hero` tested from a point
/// (what each of hero 2's bullets tests as it flies).
std::vector<engine::Vec2> heroBody(const Hero& hero);
std::vector<engine::Vec2> enemyBody(const GEnemy& enemy);
std::vector<engine::Vec2> normalAttackReach(const Hero& hero);

}  // namespace overlay

/*
 * Looks up collision polygons for an actor's current state and copies them into plain point lists,
 * leaving placement on the map to the caller.
 */
#include "app/overlay/body_shapes.h"

#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/collision/polygon_collision.h"

namespace overlay {
namespace {

std::vector<engine::Vec2> quadOf(const PolygonPoints& list) {
  // An empty list is a valid answer: OutlinePen::outline draws nothing for it. Only the first
  // kQuadVertices points are copied.
  if (!list.found) return {};
  return {list.points.begin(), list.points.begin() + PolygonPoints::kQuadVertices};
}

}  // namespace

std::vector<engine::Vec2> heroBody(const Hero& hero) {
  return quadOf(PolygonCollision::getHeroPolygon(hero.kind));
}

std::vector<engine::Vec2> enemyBody(const GEnemy& enemy) {
  return quadOf(PolygonCollision::getEnemyPolygon(&enemy));
}

std::vector<engine::Vec2> normalAttackReach(const Hero& hero) {
  return quadOf(
      PolygonCollision::getHeroNormalAttackPolygon(hero.kind, hero.dir, hero.attackIndex));
}

}  // namespace overlay

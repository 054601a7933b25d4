#include "game/battle/attack_rules.h"

#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/collision/polygon_collision.h"

int nextComboStep(int heroKind, int attackIndex, std::int64_t msSinceLastAttackEnd) {
  if (heroKind != 1 && heroKind != 2) return attackIndex;
  if (msSinceLastAttackEnd >= 1 && msSinceLastAttackEnd <= kComboWindowMilliseconds)
    return attackIndex >= kComboSteps ? 1 : attackIndex + 1;
  return 1;
}

bool hitConsiders(const GEnemy& enemy, engine::Vec2 point, bool skill) {
  const STATE state = enemy.getState();
  if (enemy.blood <= 0 || point.distance(enemy.getPosition()) > kHitReachPoints) return false;
  if (state == ATTACK || state == INJURED) return false;
  return !(skill && state == DEAD);
}

bool hitLands(const PolygonPoints& attackOnMap, const GEnemy& enemy) {
  return hitLandsAt(attackOnMap, enemy, enemy.getPosition());
}

bool hitLandsAt(const PolygonPoints& attackOnMap, const GEnemy& enemy, engine::Vec2 at) {
  PolygonPoints body = PolygonCollision::getEnemyPolygon(&enemy);
  body.translate(at);
  return PolygonCollision::polygonCollision(attackOnMap.quad(), body.quad());
}

bool normalAttackWouldReach(const Hero& hero, const GEnemy& enemy, int comboStep) {
  const PolygonPoints reach =
      PolygonCollision::getHeroNormalAttackPolygon(hero.kind, hero.dir, comboStep);
  // Heroes 1 and 3 test once, from where they stand; hero 2's bullet at each
  // test of its flight along moveVec, from its start to its end.
  const int tests =
      hero.kind == 2 ? static_cast<int>(kBulletSeconds / kBulletTestSeconds + 0.5f) + 1 : 1;
  for (int test = 0; test < tests; ++test) {
    const float flown =
        tests > 1 ? kBulletReachPoints * static_cast<float>(test) / static_cast<float>(tests - 1)
                  : 0.0f;
    const engine::Vec2 point = hero.getPosition() + hero.moveVec * flown;
    const float delay = hero.kind == 2   ? kBulletTestSeconds * static_cast<float>(test)
                        : hero.kind == 3 ? kHeroThreeHitDelaySeconds
                                         : 0.0f;
    if (!hitConsiders(enemy, point, false)) continue;
    PolygonPoints placed = reach;
    placed.translate(point);
    if (hitLandsAt(placed, enemy, enemy.positionAfter(delay))) return true;
  }
  return false;
}

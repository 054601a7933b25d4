// The battle scene's spawn tick: keeps each map populated by its mix of
// enemy kinds, culls enemies that wandered far off the field, and switches
// the kind-16 contact check on and off.

#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/enemy_wander.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"

namespace {

constexpr int kKindCount = 16;
constexpr int kMapCount = 3;
// The creature collected on contact lives in a list of its own.
constexpr int kCollectedKind = 16;
constexpr float kContactCheckSeconds = 1.0f;

}  // namespace

void HelloWorld::enemyUpdate(float dt) {
  stats.ticks += 1;
  if (hero) {
    const engine::Vec2 at = hero->getPosition();
    if (at.x < kEdgeBandPoints || at.x > kFieldWidth - kEdgeBandPoints || at.y < kEdgeBandPoints ||
        at.y > kFieldHeight - kEdgeBandPoints)
      stats.ticksNearEdge += 1;
  }
  // A stored map number outside 1 … 3 is a map without spawns, not an index
  // out of the tables.
  const int map = player.mapNumber;
  if (map >= 1 && map <= kMapCount) {
    const std::int32_t* limits = enemyLimits[map - 1];
    const float* intervals = enemySpawnIntervals[map - 1];
    for (int k = 1; k <= kKindCount; ++k) {
      const int i = k - 1;
      if (limits[i] <= 0) continue;
      // A kind at its limit keeps its timer until one of its enemies is lost.
      if (enemyCounts[i] >= limits[i]) continue;
      enemySpawnTimers[i] -= dt;
      if (enemySpawnTimers[i] <= 0.0f) {
        addEnemy(k);
        enemyCounts[i] += 1;
        // The interval replaces the timer; the overshoot is dropped.
        enemySpawnTimers[i] = intervals[i];
      }
    }
  }

  // Collect first and remove after the pass, so that the list is never
  // changed while it is walked. Kind 16 is never culled.
  engine::RefVector<GEnemy> culled;
  for (GEnemy* enemy : enemyVect) {
    if (!insideEnemyBounds(enemy->getPosition())) culled.pushBack(enemy);
  }

  if (npc16Vect.size() == 1 && !npc16Scheduled) {
    npc16Scheduled = true;
    schedule(&HelloWorld::npc16CollisionCallback, kContactCheckSeconds);
  } else if (npc16Vect.empty() && npc16Scheduled) {
    npc16Scheduled = false;
    unschedule(&HelloWorld::npc16CollisionCallback);
  }

  for (GEnemy* enemy : culled) {
    enemyVect.erase(enemy);
    removeEnemy(enemy);
    if (enemy->kind >= 1 && enemy->kind <= kKindCount) enemyCounts[enemy->kind - 1] -= 1;
  }
}

void HelloWorld::addEnemy(int kind) {
  engine::RefPtr<GEnemy> enemy = GEnemy::create(kind);
  if (!enemy) return;
  // No tag; the next movement tick gives it its depth.
  tileMap->addChild(enemy);
  if (kind == kCollectedKind) {
    npc16Vect.pushBack(enemy);
  } else {
    enemyVect.pushBack(enemy);
  }
  enemy->walk();
}

void HelloWorld::removeEnemy(GEnemy* enemy) {
  if (!enemy) return;
  // Removal from the map may drop the last reference other than the caller's.
  const engine::RefPtr<GEnemy> keep(enemy);
  enemy->stopAllActions();
  if (enemy->bloodBarLayer) {
    enemy->bloodBarLayer->stopAllActions();
    enemy->bloodBarLayer->removeFromParent();
  }
  enemy->removeFromParent();
}

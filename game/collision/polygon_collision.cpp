#include "game/collision/polygon_collision.h"

#include <string>

#include "engine/base/log.h"
#include "game/actors/g_enemy.h"
#include "game/collision/collision_file_cache.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"game"};
}  // namespace

namespace {

constexpr const char* kHeroFile = "hero/hero_collision.json";
constexpr const char* kEnemyFile = "npc/npc_collision.json";

// Polygon list `read` of the collision file `name`, or not found when the
// file is unusable (already reported by the loader).
template <class Read>
PolygonPoints fromFile(const char* name, Read read) {
  const std::shared_ptr<const CollisionFile> file = loadCollisionFile(name);
  if (!file) return PolygonPoints{};
  return read(*file);
}

// The projection of projectPolygon, kept in this file so that the overlap
// test, which runs it twice per axis, has it inlined.
inline void project(engine::Vec2 axis, const Polygon& polygon, float& min, float& max) {
  min = max = PolygonCollision::vectDot(axis, polygon.vertices[0]);
  // Vertex 0 is visited again, harmlessly.
  for (std::int32_t i = 0; i < polygon.vertexCount; ++i) {
    const float d = PolygonCollision::vectDot(axis, polygon.vertices[i]);
    if (min > d) {
      min = d;
    } else if (max < d) {
      max = d;
    }
  }
}

PolygonPoints refused(const std::string& message) {
  engine::logErrorOnce(kLog, message, message);
  return PolygonPoints{};
}

}  // namespace

engine::Vec2 PolygonCollision::vectMake(float x, float y) {
  return engine::Vec2(x, y);
}

engine::Vec2 PolygonCollision::vectSub(engine::Vec2 p, engine::Vec2 q) {
  return engine::Vec2(p.x - q.x, p.y - q.y);
}

engine::Vec2 PolygonCollision::vectPerp(engine::Vec2 v) {
  return engine::Vec2(-v.y, v.x);
}

float PolygonCollision::vectDot(engine::Vec2 p, engine::Vec2 q) {
  // Each product rounded to float before the sum (this file is built without
  // floating-point contraction), so the test decides alike on every machine.
  const float xx = p.x * q.x;
  const float yy = p.y * q.y;
  return xx + yy;
}

void PolygonCollision::projectPolygon(engine::Vec2 axis, Polygon polygon, float& min, float& max) {
  project(axis, polygon, min, max);
}

float PolygonCollision::intervalDistance(float minA, float maxA, float minB, float maxB) {
  if (minA < minB) return minB - maxA;
  return minA - maxB;
}

bool PolygonCollision::polygonCollision(Polygon a, Polygon b) {
  if (a.vertexCount <= 0 || b.vertexCount <= 0) return false;
  // Every edge of a, then every edge of b; each polygon's closing edge
  // (vertex 0 − vertex n−1) first.
  for (const Polygon* owner : {&a, &b}) {
    const std::int32_t n = owner->vertexCount;
    for (std::int32_t i = 0; i < n; ++i) {
      const engine::Vec2 previous = owner->vertices[i == 0 ? n - 1 : i - 1];
      const engine::Vec2 axis = vectPerp(vectSub(owner->vertices[i], previous));
      float minA = 0, maxA = 0, minB = 0, maxB = 0;
      project(axis, a, minA, maxA);
      project(axis, b, minB, maxB);
      if (intervalDistance(minA, maxA, minB, maxB) > 0) return false;
    }
  }
  return true;
}

PolygonPoints PolygonCollision::getHeroPolygon(int heroKind) {
  return fromFile(kHeroFile, [&](const CollisionFile& file) { return file.body(heroKind - 1); });
}

PolygonPoints PolygonCollision::getEnemyPolygon(const GEnemy* enemy) {
  if (!enemy) return refused(std::string(kEnemyFile) + ": body asked for no enemy; no polygon");
  const int entry = enemy->kind - 1;
  return fromFile(kEnemyFile, [&](const CollisionFile& file) { return file.body(entry); });
}

PolygonPoints PolygonCollision::getHeroNormalAttackPolygon(int heroKind, DIR dir, int step) {
  return fromFile(kHeroFile, [&](const CollisionFile& file) {
    return file.normalAttack(heroKind - 1, step - 1, static_cast<int>(dir));
  });
}

PolygonPoints PolygonCollision::getHeroSkillAttackPolygon(int heroKind) {
  return fromFile(kHeroFile,
                  [&](const CollisionFile& file) { return file.skillAttack(heroKind - 1); });
}

PolygonPoints PolygonCollision::getEnemyAttackPolygon(const GEnemy* enemy) {
  if (!enemy) return refused(std::string(kEnemyFile) + ": strike asked for no enemy; no polygon");
  // Only kinds 2 and 12 strike; the data of any other kind is not a strike.
  if (enemy->kind != 2 && enemy->kind != 12) {
    return refused(std::string(kEnemyFile) + ": entry " + std::to_string(enemy->kind - 1) +
                   ": enemy kind " + std::to_string(enemy->kind) + " has no strike; no polygon");
  }
  const int entry = enemy->kind - 1;
  const int facing = static_cast<int>(enemy->dir);
  return fromFile(kEnemyFile,
                  [&](const CollisionFile& file) { return file.strike(entry, facing); });
}

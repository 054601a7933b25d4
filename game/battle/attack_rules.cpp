#include "game/battle/attack_rules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "game/actors/actor_state.h"
#include "game/actors/angles.h"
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

namespace {

// Whether `enemy` walks to the end of its leg (within a point of it) in
// `seconds`: there it turns at random, so nothing foreseen past it holds.
bool legEndsWithin(const GEnemy& enemy, float seconds) {
  return enemy.getState() == WALK &&
         enemy.getPosition().distance(enemy.targetPos) <
             enemy.getPosition().distance(enemy.positionAfter(seconds)) + 1.0f;
}

// Whether a normal attack pressed now hits `enemy`, tested where its walk
// carries it by the time each test comes and, given `lateSeconds`, also that
// much later. Heroes 1 and 3 test once, from where they stand; hero 2's
// bullet at each test of its flight along moveVec, from its start to its end.
bool reachesWithin(const Hero& hero, const GEnemy& enemy, int comboStep,
                   std::optional<float> lateSeconds) {
  const PolygonPoints reach =
      PolygonCollision::getHeroNormalAttackPolygon(hero.kind, hero.dir, comboStep);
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
    if (hitLandsAt(placed, enemy, enemy.positionAfter(delay)) &&
        (!lateSeconds || hitLandsAt(placed, enemy, enemy.positionAfter(delay + *lateSeconds))))
      return true;
  }
  return false;
}

}  // namespace

bool normalAttackSurelyReaches(const Hero& hero, const GEnemy& enemy, int comboStep,
                               float slackSeconds) {
  const float latest = (hero.kind == 2   ? kBulletSeconds
                        : hero.kind == 3 ? kHeroThreeHitDelaySeconds
                                         : 0.0f) +
                       slackSeconds;
  if (legEndsWithin(enemy, latest)) return false;
  return reachesWithin(hero, enemy, comboStep, slackSeconds);
}

bool normalAttackWouldReach(const Hero& hero, const GEnemy& enemy, int comboStep) {
  return reachesWithin(hero, enemy, comboStep, std::nullopt);
}

float lightBulletHitSeconds(int index) {
  return kLightBulletFirstSeconds + kLightBulletGapSeconds * static_cast<float>(index) +
         kLightBulletFallSeconds + kLightBulletGlowSeconds;
}

bool skillAreaWouldReach(const Hero& hero, const GEnemy& enemy, engine::Vec2 heroAt,
                         float afterSeconds) {
  if (!hitConsiders(enemy, heroAt, true)) return false;
  PolygonPoints area = PolygonCollision::getHeroSkillAttackPolygon(hero.kind);
  area.translate(heroAt);
  return hitLandsAt(area, enemy, enemy.positionAfter(afterSeconds));
}

int lightBulletsWouldHit(const Hero& hero, const std::vector<const GEnemy*>& enemies,
                         const std::vector<engine::Vec2>& landingOffsets) {
  const PolygonPoints area = PolygonCollision::getHeroSkillAttackPolygon(hero.kind);
  int hits = 0;
  for (std::size_t i = 0; i < landingOffsets.size(); ++i) {
    const engine::Vec2 landing = hero.getPosition() + landingOffsets[i];
    PolygonPoints placed = area;
    placed.translate(landing);
    const float after = lightBulletHitSeconds(static_cast<int>(i));
    for (const GEnemy* enemy : enemies) {
      if (hitConsiders(*enemy, landing, true) &&
          hitLandsAt(placed, *enemy, enemy->positionAfter(after)))
        ++hits;
    }
  }
  return hits;
}

engine::Vec2 recoilingEnemyAt(const GEnemy& enemy, float recoilSeconds, float seconds,
                              float turnDegrees) {
  const float knockSeconds = kRecoilSeconds - kKnockBackStartSeconds;
  const auto knockedBy = [&](float t) {
    return kKnockBackPoints * std::clamp((t - kKnockBackStartSeconds) / knockSeconds, 0.0f, 1.0f);
  };
  const float then = recoilSeconds + seconds;
  const float walked = std::max(then - kRecoilSeconds, 0.0f) * kHitEnemyPointsPerSecond;
  const engine::Vec2 away = -enemy.moveVec;
  const engine::Vec2 walkWay =
      turnDegrees == 0.0f ? away : unitVectorForDegrees(angleDegrees(away) + turnDegrees);
  return enemy.getPosition() + away * (knockedBy(then) - knockedBy(recoilSeconds)) +
         walkWay * walked;
}

namespace {

// A recoiling enemy walks on turned by 20 to 49 degrees either way; a hit
// is sure only where it lands at the ends of that spread.
constexpr float kRecoilTurnsDegrees[] = {-49.0f, -20.0f, 20.0f, 49.0f};
// No test comes on the frame a bullet's flight ends: it is gone by then.
constexpr float kBulletGoneSlackSeconds = 1e-3f;
// Times within this are the same frame.
constexpr float kSameFrameSeconds = 1e-3f;

}  // namespace

std::optional<BulletHit> bulletSurelyHits(const BulletShot& shot, const GEnemy& enemy,
                                          float pressInSeconds, float recoilSeconds) {
  if (enemy.blood <= 0) return std::nullopt;
  const STATE state = enemy.getState();
  if (state == ATTACK || state == DEAD || (state == INJURED && recoilSeconds < 0.0f))
    return std::nullopt;
  const bool recoiling = state == INJURED;
  std::array<engine::Vec2, std::size(kRecoilTurnsDegrees)> where{};
  for (float t = shot.firstTestSeconds; t < kBulletSeconds - kBulletGoneSlackSeconds;
       t += kBulletTestSeconds) {
    const float enemySeconds = pressInSeconds + t;
    // Still recoiling when the test comes: passed over.
    if (recoiling && recoilSeconds + enemySeconds < kRecoilSeconds - kSameFrameSeconds) continue;
    // A leg that ends about then turns the enemy at random.
    if (!recoiling && legEndsWithin(enemy, enemySeconds + kBulletTestSeconds)) return std::nullopt;
    std::size_t places = 0;
    if (recoiling) {
      for (float turn : kRecoilTurnsDegrees)
        where[places++] = recoilingEnemyAt(enemy, recoilSeconds, enemySeconds, turn);
    } else {
      where[places++] = enemy.positionAfter(enemySeconds);
    }
    const bool turned = t > shot.turnAfterSeconds;
    const engine::Vec2 point = shot.from + shot.aim * (kBulletReachPoints * t / kBulletSeconds);
    PolygonPoints placed = PolygonCollision::getHeroNormalAttackPolygon(
        2, turned ? shot.turnedDir : shot.aimDir, shot.comboStep);
    placed.translate(point);
    std::size_t lands = 0;
    for (std::size_t i = 0; i < places; ++i) {
      if (point.distance(where[i]) <= kHitReachPoints && hitLandsAt(placed, enemy, where[i]))
        ++lands;
    }
    if (lands == places) return BulletHit{t, turned ? shot.turnedAim : shot.aim};
    if (lands > 0) return std::nullopt;
  }
  return std::nullopt;
}

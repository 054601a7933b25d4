#include "app/autoplay/battle_intent.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "game/actors/actor_animation_names.h"
#include "game/actors/angles.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/collision/collision_file_cache.h"
#include "game/collision/polygon_collision.h"
#include "game/panels/panel_tags.h"
#include "game/panels/physical_shortage_layer.h"

namespace autoplay {
namespace {

// How near the field's edge a wander turns inland.
constexpr float kEdgeMarginPoints = 300.0f;
// An enemy nearer the edge than this is not chased: the hero would follow
// it into the band where the camera puts it under the controls. It is
// still struck where it already stands in reach.
constexpr float kChaseInlandPoints = 250.0f;

bool inland(engine::Vec2 p, float margin) {
  return p.x >= margin && p.x <= kFieldWidth - margin && p.y >= margin &&
         p.y <= kFieldHeight - margin;
}
// How long one wandering heading is held: 1.5 to 3.5 s.
constexpr double kWanderMinSeconds = 1.5;
constexpr double kWanderSpreadSeconds = 2.0;

constexpr std::int64_t kRefillPrice = PhysicalShortageLayer::kRefillPrice;

// The panel in front (the last child at z-order 2 draws on top), or null.
const engine::Node* frontPanel(const HelloWorld& world) {
  const engine::Node* front = nullptr;
  for (const engine::Node* child : world.getChildren()) {
    if (child->getLocalZOrder() == kPanelZOrder) front = child;
  }
  return front;
}

std::optional<PanelTap> answerPanel(const HelloWorld& world, const engine::Node& panel) {
  if (panel.getTag() == kPhysicalShortageTag)
    return PanelTap{kPhysicalShortageTag,
                    world.player.coinsNumber >= kRefillPrice ? "Button_5" : "Button_6"};
  if (panel.getTag() == kCoinShortageTag) return PanelTap{kCoinShortageTag, "Button_5"};
  return std::nullopt;
}

bool alive(const GEnemy& enemy) {
  return enemy.blood > 0 && enemy.getState() != DEAD;
}

// The nearest living enemy of `enemies` within `range` of `from` (with
// `inlandOnly`, of those at least kChaseInlandPoints from every edge), or null.
const GEnemy* nearest(const engine::RefVector<GEnemy>& enemies, engine::Vec2 from, float range,
                      bool inlandOnly = false) {
  const GEnemy* best = nullptr;
  float bestDistance = range;
  for (const GEnemy* enemy : enemies) {
    if (!alive(*enemy)) continue;
    if (inlandOnly && !inland(enemy->getPosition(), kChaseInlandPoints)) continue;
    const float distance = from.distance(enemy->getPosition());
    if (distance <= bestDistance) {
      best = enemy;
      bestDistance = distance;
    }
  }
  return best;
}

// The enemy to fight: of the living enemies in sight (with `inlandOnly`, at
// least kChaseInlandPoints from every edge), the one with the least blood
// left, the nearer of equals: hits spread over many strong enemies down
// none of them.
const GEnemy* target(const engine::RefVector<GEnemy>& enemies, engine::Vec2 from,
                     bool inlandOnly = false) {
  const GEnemy* best = nullptr;
  for (const GEnemy* enemy : enemies) {
    if (!alive(*enemy) || from.distance(enemy->getPosition()) > kSightPoints) continue;
    if (inlandOnly && !inland(enemy->getPosition(), kChaseInlandPoints)) continue;
    if (!best || enemy->blood < best->blood ||
        (enemy->blood == best->blood &&
         from.distance(enemy->getPosition()) < from.distance(best->getPosition())))
      best = enemy;
  }
  return best;
}

// The hero walks its 8 points a movement tick.
constexpr float kHeroPointsPerSecond = 8.0f / kMoveTickSeconds;
// What one hit costs heroes 2 and 3 in time, the walk after the target
// included (a hit knocks it back 100 points, and it walks off): about what
// the player takes between two hits on one enemy.
constexpr float kHeroTwoHitSeconds = 0.7f;
constexpr float kHeroThreeHitSeconds = 2.5f;
// An enemy is judged by where it will be this long from now: one that
// walks towards the hero is nearer than it stands, one that walks off
// farther.
constexpr float kTargetLookSeconds = 1.0f;
// Hero 2 fires at its target only this near: every hit knocks the target
// 100 points on along the bullet's way, and one struck far off is out of
// reach after a hit, with a long walk after it.
constexpr float kHeroTwoFirePoints = 175.0f;
// A press must still hit were the hit this much later than foreseen: the
// enemy's walk is foreseen to a few points, and a hit on the edge of reach
// misses as often as it lands.
constexpr float kHeroTwoSlackSeconds = 0.2f;
constexpr float kHeroThreeSlackSeconds = 0.3f;
// A focused enemy this near an edge is let go: following it would take the
// hero into the band where the camera puts it under the controls.
constexpr float kLetGoInlandPoints = 150.0f;
// A hit is on its way this long after the press at most: hero 2's bullet
// to the end of its flight, hero 3's blow.
constexpr double kHitOnItsWaySeconds = 0.9;
// Hero 3 starts its spin with at least this many enemies this near.
constexpr int kSpinCrowd = 3;
constexpr float kSpinCrowdPoints = 350.0f;
// While it spins the hero looks this far ahead, one area test, for its way.
constexpr int kSpinHeadings = 16;
constexpr float kSpinLookPoints = 500.0f;
// The game's frame: the player counts the battle's time in frames, as the
// bullets' tests and the movement tick come on frames.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::int64_t framesOf(double seconds) {
  return static_cast<std::int64_t>(seconds / kFrameSeconds + 0.5);
}
constexpr std::int64_t kBulletTestFrames = framesOf(kBulletTestSeconds);
// Hero 2's attack ends this many frames after its press, and the movement
// tick that turns the hero again comes this many after that; a bullet's test
// in that tick's frame runs before it.
constexpr std::int64_t kHeroTwoAttackFrames = framesOf(kHeroTwoAttackSeconds);
constexpr std::int64_t kFirstTickFrames = 2;
// A tap goes down in the frame after the look and up, pressing the button,
// in the one after that.
constexpr std::int64_t kPressFrames = 2;
// Hero 2 tries knock-backs this many degrees apart.
constexpr int kPushHeadings = 36;
// After a knock-back the target walks on about this far before the next
// bullet can reach it (the 0.1 s between its recoil's end and that hit).
constexpr float kWalkBeforeNextHitPoints = 15.0f;
// A late hit lands at a test 270 to 290 points out, the one before it 60
// points short having missed: on an enemy about this much farther away than
// the reach along the way of its body's and the hit's half sizes (found the
// best of 210 to 270 in ten-minute battles).
constexpr float kLateHitPoints = 230.0f;
constexpr float kHitHalfSizePoints = 55.0f;
// The first bullet, with no tests running, can only land early; unless the
// target is near, at most this long after the press: a target it knocks
// off farther is beyond the late reach of the bullet after it, which must
// be pressed within a few frames to keep the tests' rhythm.
constexpr float kEarlyHitSeconds = 0.2f;
// For it the hero makes for this much beyond the reach, where the test
// 120 points out meets the target (60 to 180 tried).
constexpr float kEarlyHitPoints = 120.0f;
// The hero steps this far a movement tick.
constexpr float kHeroStepPoints = 8.0f;
// A knock-back is judged by how far it leaves the target above or below the
// hero beyond this; and within this (the shortest body's half height and
// the hit's, less a walk's drift: 40 to 120 tried) the hero walks level.
constexpr float kLevelSlackPoints = 40.0f;
constexpr float kWalkLevelPoints = 100.0f;
constexpr float kSameFrameSeconds = 1e-3f;
// Of two knock-backs that leave the target alike for the next bullet, the
// one that leaves it nearer the field's middle, by this much a point; one
// that leaves it near an edge, whence it would walk off, only with none
// better.
constexpr float kMiddleWeight = 0.05f;
constexpr float kNearEdgePenalty = 1000.0f;
// About when such bullets land after the look.
constexpr float kEarlyLeadSeconds = 0.25f;
constexpr float kLateLeadSeconds = 0.5f;

// Hero 2's spots beside its target are about this far from it, between
// the early one and the late one (200 to 300 tried).
constexpr float kHeroTwoSpotPoints = 250.0f;
// Hero 2 starts its skill when its light bullets would make this many hits.
constexpr int kLightBulletHits = 2;
// Hero 2's entry of the hero collision file holds the light bullets' points.
constexpr int kBulletPointEntry = 1;

bool inEnemyList(const engine::RefVector<GEnemy>& enemies, const GEnemy* enemy) {
  return std::find(enemies.begin(), enemies.end(), enemy) != enemies.end();
}

// About how long heroes 2 and 3 take from `at` to down `enemy`: its hits
// and the walk to it.
float secondsToDown(const Hero& hero, const GEnemy& enemy, engine::Vec2 at) {
  const float perHit = hero.kind == 3 ? kHeroThreeHitSeconds : kHeroTwoHitSeconds;
  const std::int32_t damage = std::max(hero.attack, 1);
  const std::int32_t hits = (enemy.blood + damage - 1) / damage;
  const engine::Vec2 then = enemy.positionAfter(kTargetLookSeconds);
  // Hero 2 fires level from a spot beside its target: the walk there.
  const float walk = hero.kind == 2 ? std::abs(then.y - at.y) +
                                          std::abs(std::abs(then.x - at.x) - kHeroTwoSpotPoints)
                                    : at.distance(then);
  return static_cast<float>(hits) * perHit + walk / kHeroPointsPerSecond;
}

// The enemy heroes 2 and 3 fight until it is down: the one focused, while it
// lives in sight away from the edges; else the living enemy in sight, at
// least kChaseInlandPoints from every edge, that it would down soonest.
const GEnemy* focusedTarget(const HelloWorld& world, Focus& focus, engine::Vec2 at,
                            const GEnemy* doomed) {
  const Hero& hero = *world.hero;
  if (focus.target == doomed) focus.target = nullptr;
  if (focus.target) {
    // Looked up by address before it is read: a dead or culled enemy leaves
    // the list at once, long before its memory could go.
    if (!inEnemyList(world.enemyVect, focus.target) || !alive(*focus.target) ||
        at.distance(focus.target->getPosition()) > kSightPoints ||
        !inland(focus.target->getPosition(), kLetGoInlandPoints))
      focus.target = nullptr;
  }
  if (focus.target) return focus.target;
  float best = 0.0f;
  for (const GEnemy* enemy : world.enemyVect) {
    if (enemy == doomed || !alive(*enemy) || at.distance(enemy->getPosition()) > kSightPoints ||
        !inland(enemy->getPosition(), kChaseInlandPoints))
      continue;
    const float seconds = secondsToDown(hero, *enemy, at);
    if (!focus.target || seconds < best) {
      focus.target = enemy;
      best = seconds;
    }
  }
  return focus.target;
}

// The living enemies within `range` of `at`.
std::vector<const GEnemy*> enemiesNear(const engine::RefVector<GEnemy>& enemies, engine::Vec2 at,
                                       float range) {
  std::vector<const GEnemy*> near;
  for (const GEnemy* enemy : enemies) {
    if (alive(*enemy) && at.distance(enemy->getPosition()) <= range) near.push_back(enemy);
  }
  return near;
}

// Hero 3's way while it spins: of kSpinHeadings headings, the one whose step
// to the next area test would hit the most (a hit that downs counts twice),
// keeping inland; with nothing to hit on any, towards the nearest enemy the
// area could hit.
float spinHeading(const HelloWorld& world, engine::Vec2 at) {
  const Hero& hero = *world.hero;
  const std::vector<const GEnemy*> near = enemiesNear(world.enemyVect, at, kSpinLookPoints);
  const float step = kHeroPointsPerSecond * kSpinHitSeconds;
  float bestDegrees = angleDegrees(engine::Vec2(kFieldWidth / 2, kFieldHeight / 2) - at);
  int bestScore = 0;
  for (int h = 0; h < kSpinHeadings; ++h) {
    const float degrees = -180.0f + 360.0f * static_cast<float>(h) / kSpinHeadings;
    const engine::Vec2 next = at + unitVectorForDegrees(degrees) * step;
    if (!inland(next, kLetGoInlandPoints)) continue;
    int score = 0;
    for (const GEnemy* enemy : near) {
      if (skillAreaWouldReach(hero, *enemy, next, kSpinHitSeconds))
        score += enemy->blood <= hero.skillAttack ? 2 : 1;
    }
    if (score > bestScore) {
      bestScore = score;
      bestDegrees = degrees;
    }
  }
  if (bestScore > 0) return bestDegrees;
  const GEnemy* nearestHittable = nullptr;
  for (const GEnemy* enemy : near) {
    const STATE state = enemy->getState();
    if (state == INJURED || state == ATTACK || !inland(enemy->getPosition(), kLetGoInlandPoints))
      continue;
    if (!nearestHittable ||
        at.distance(enemy->getPosition()) < at.distance(nearestHittable->getPosition()))
      nearestHittable = enemy;
  }
  if (nearestHittable) return angleDegrees(nearestHittable->getPosition() - at);
  return bestDegrees;
}

bool wantsSkill(const HelloWorld& world, const GEnemy* nearestFoe) {
  const Hero& hero = *world.hero;
  const Player& player = world.player;
  if (player.currentMana != player.maxMana || hero.getState() == SKILL) return false;
  const engine::Vec2 at = hero.getPosition();
  if (hero.kind == 3) {
    return static_cast<int>(enemiesNear(world.enemyVect, at, kSpinCrowdPoints).size()) >=
           kSpinCrowd;
  }
  if (hero.kind == 2) {
    const std::shared_ptr<const CollisionFile> file = loadCollisionFile("hero/hero_collision.json");
    if (!file) return false;
    return lightBulletsWouldHit(hero, enemiesNear(world.enemyVect, at, kSightPoints),
                                file->bulletPoints(kBulletPointEntry)) >= kLightBulletHits;
  }
  return nearestFoe && at.distance(nearestFoe->getPosition()) <= kSkillRangePoints;
}

// How far `enemy`'s body and a bullet's hit reach along `way` from their
// middles.
float reachAlong(const GEnemy& enemy, engine::Vec2 way) {
  const PolygonPoints body = PolygonCollision::getEnemyPolygon(&enemy);
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  for (int i = 0; i < PolygonPoints::kQuadVertices; ++i) {
    halfWidth = std::max(halfWidth, std::abs(body.points[static_cast<std::size_t>(i)].x));
    halfHeight = std::max(halfHeight, std::abs(body.points[static_cast<std::size_t>(i)].y));
  }
  return kHitHalfSizePoints + halfWidth * std::abs(way.x) + halfHeight * std::abs(way.y);
}

// Where hero 2 walks to fight `foe`: to the spot level with where it will
// be (on the side the hero is, unless that is near an edge) from which a
// bullet lands on it early (no bullets' tests running: the first bullet
// starts them) or late (in their rhythm); within kWalkLevelPoints of level,
// level towards it, or away while nearer than the spot, so that the hero
// faces level when it presses.
float heroTwoApproach(const GEnemy& foe, engine::Vec2 at, float recoilSeconds, bool testsRunning) {
  // Where it will be when such a bullet lands.
  const float lead = testsRunning ? kLateLeadSeconds : kEarlyLeadSeconds;
  const engine::Vec2 then = foe.getState() == INJURED && recoilSeconds >= 0.0f
                                ? recoilingEnemyAt(foe, recoilSeconds, lead)
                                : foe.positionAfter(lead);
  const float side = at.x < then.x ? -1.0f : 1.0f;
  const float off =
      (testsRunning ? kLateHitPoints : kEarlyHitPoints) + reachAlong(foe, engine::Vec2(1.0f, 0.0f));
  engine::Vec2 spot = then + engine::Vec2(side * off, 0.0f);
  if (!inland(spot, kLetGoInlandPoints)) spot = then - engine::Vec2(side * off, 0.0f);
  if (std::abs(spot.y - at.y) > kWalkLevelPoints) return angleDegrees(spot - at);
  const bool towards = std::abs(then.x - at.x) >= off - kHeroStepPoints;
  return (then.x > at.x) == towards ? 0.0f : angleDegrees(engine::Vec2(-1.0f, 0.0f));
}

// Hero 2's press now, as planned: the hit it makes, the way the hero faces
// when it lands (held on the joystick until then), and when.
struct PlannedShot {
  bool turned = false;
  float pushDegrees = 0.0f;
  float hitSeconds = 0.0f;  // after the press
};

// Hero 2's bullet at `foe` were it pressed now (the press comes
// kPressFrames on, the hero facing as it does now): a hit before the hero
// can turn (early) knocks the target on along the bullet's way, and is
// taken only with `earlyToo` or within kEarlyHitSeconds; one after it
// (late), along the way the joystick turns the hero to by then, chosen
// among kPushHeadings to leave the target where the next bullet, level,
// lands late on it again, away from the edges. Nullopt when no hit is sure.
std::optional<PlannedShot> planBullet(const HelloWorld& world, const GEnemy& foe,
                                      const Focus& focus, int comboStep, float recoilSeconds,
                                      bool earlyToo) {
  const Hero& hero = *world.hero;
  BulletShot shot;
  shot.from = hero.getPosition();
  shot.aim = hero.moveVec;
  shot.aimDir = hero.dir;
  shot.comboStep = comboStep;
  const std::int64_t pressFrame = focus.frames + kPressFrames;
  if (focus.bulletTestsFromFrame >= 0) {
    const std::int64_t since = (pressFrame - focus.bulletTestsFromFrame) % kBulletTestFrames;
    shot.firstTestSeconds =
        static_cast<float>(((kBulletTestFrames - since) % kBulletTestFrames) * kFrameSeconds);
  }
  shot.turnAfterSeconds = static_cast<float>(
      (static_cast<double>(kHeroTwoAttackFrames + kFirstTickFrames) + 0.5) * kFrameSeconds);
  shot.turnedAim = shot.aim;
  shot.turnedDir = shot.aimDir;
  const float pressIn = static_cast<float>(kFrameSeconds * kPressFrames);
  const std::optional<BulletHit> straight = bulletSurelyHits(shot, foe, pressIn, recoilSeconds);
  if (straight && straight->seconds < shot.turnAfterSeconds) {
    if (!earlyToo && straight->seconds > kEarlyHitSeconds + kSameFrameSeconds) return std::nullopt;
    return PlannedShot{false, angleDegrees(shot.aim), straight->seconds};
  }
  // Only a test after the turn can land late: none comes when the tests'
  // rhythm puts the flight's last one before it.
  const float lastTest =
      shot.firstTestSeconds +
      kBulletTestSeconds * std::floor((kBulletSeconds - shot.firstTestSeconds - kSameFrameSeconds) /
                                      kBulletTestSeconds);
  if (lastTest < shot.turnAfterSeconds) return std::nullopt;
  const engine::Vec2 middle(kFieldWidth / 2, kFieldHeight / 2);
  // The next bullet flies level, left or right: the same reach either way.
  const float levelReach = reachAlong(foe, engine::Vec2(1.0f, 0.0f));
  std::optional<PlannedShot> best;
  float bestScore = 0.0f;
  for (int h = 0; h < kPushHeadings; ++h) {
    const float degrees = -180.0f + 360.0f * static_cast<float>(h) / kPushHeadings;
    shot.turnedAim = unitVectorForDegrees(degrees);
    shot.turnedDir = dirForAngle(degrees);
    const std::optional<BulletHit> hit = bulletSurelyHits(shot, foe, pressIn, recoilSeconds);
    if (!hit || hit->seconds < shot.turnAfterSeconds) continue;
    const float then = pressIn + hit->seconds;
    const engine::Vec2 struck = foe.getState() == INJURED
                                    ? recoilingEnemyAt(foe, recoilSeconds, then)
                                    : foe.positionAfter(then);
    const engine::Vec2 next =
        struck + shot.turnedAim * (kKnockBackPoints + kWalkBeforeNextHitPoints);
    // The hero steps once along the knock-back's way and once towards the
    // target before the next press; that bullet flies level: the bodies are
    // narrow across and tall.
    const engine::Vec2 heroNext = shot.from + shot.turnedAim * kHeroStepPoints;
    float score =
        std::abs(std::abs(next.x - heroNext.x) - kHeroStepPoints - kLateHitPoints - levelReach) +
        std::max(std::abs(next.y - heroNext.y) - kLevelSlackPoints, 0.0f);
    if (!inland(next, kChaseInlandPoints)) score += kNearEdgePenalty;
    score += kMiddleWeight * next.distance(middle);
    if (!best || score < bestScore) {
      best = PlannedShot{true, degrees, hit->seconds};
      bestScore = score;
    }
  }
  return best;
}

// How long `enemy` has recoiled by the frame just run; < 0 when it does
// not, or when its recoil's start was not seen.
float recoilSeconds(const Focus& focus, const GEnemy& enemy) {
  for (const auto& [recoiling, since] : focus.recoilsSeen) {
    if (recoiling == &enemy)
      return since < 0
                 ? -1.0f
                 : static_cast<float>(static_cast<double>(focus.frames - since) * kFrameSeconds);
  }
  return -1.0f;
}

// The recoils of the frame just run: an enemy recoiling now that did not at
// the look a frame before was hit in that frame.
void lookAtRecoils(const HelloWorld& world, Focus& focus) {
  std::vector<std::pair<const GEnemy*, std::int64_t>> seen;
  for (const GEnemy* enemy : world.enemyVect) {
    if (enemy->getState() != INJURED) continue;
    std::int64_t since = focus.recoilsLookedAt == focus.frames - 1 ? focus.frames : -1;
    for (const auto& [recoiling, from] : focus.recoilsSeen) {
      if (recoiling == enemy) since = from;
    }
    seen.emplace_back(enemy, since);
  }
  focus.recoilsSeen = std::move(seen);
  focus.recoilsLookedAt = focus.frames;
}

// Heroes 2 and 3 in a fight (they have blood, or the coins for a refill):
// one enemy downed at a time, a one-hit kill in reach struck on the way.
BattleIntent fightFocused(const HelloWorld& world, const ReachTest& reaches, Wander& wander,
                          Focus& focus, double nowSeconds, int comboStep) {
  BattleIntent intent;
  const Hero& hero = *world.hero;
  const engine::Vec2 at = hero.getPosition();
  // The enemy last struck at, while the hit on its way is sure to down it:
  // another press at it would be lost.
  const bool lastShotDowns =
      focus.lastShot && nowSeconds - focus.lastShotSeconds < kHitOnItsWaySeconds &&
      inEnemyList(world.enemyVect, focus.lastShot) &&
      focus.lastShot->blood == focus.lastShotBlood && focus.lastShot->blood <= hero.attack;
  const GEnemy* doomed = lastShotDowns ? focus.lastShot : nullptr;
  const auto strike = [&](const GEnemy& enemy) {
    intent.pressAttack = world.canAttack;
    if (!world.canAttack) return;
    focus.lastShot = &enemy;
    focus.lastShotBlood = enemy.blood;
    focus.lastShotSeconds = nowSeconds;
  };
  for (const GEnemy* enemy : world.enemyVect) {
    if (enemy != doomed && alive(*enemy) && enemy->blood <= hero.attack &&
        reaches(world, *enemy, comboStep)) {
      strike(*enemy);
      return intent;
    }
  }
  const GEnemy* foe = focusedTarget(world, focus, at, doomed);
  if (!foe) {
    intent.walkDegrees = wander.degreesAt(nowSeconds, at);
    return intent;
  }
  if (hero.kind == 2) {
    // A late hit is under way: the joystick holds the way it knocks the
    // target (the hero turns to it once its attack is over).
    if (focus.frames >= focus.pushFromFrame && focus.frames < focus.pushUntilFrame) {
      intent.walkDegrees = focus.pushDegrees;
      return intent;
    }
    const float recoil = recoilSeconds(focus, *foe);
    // An early hit knocks the target off along the bullet's way: taken near,
    // or as the first bullet, which starts the tests in whose rhythm the next
    // lands late.
    const bool earlyToo = at.distance(foe->getPosition()) <= kHeroTwoFirePoints;
    const std::optional<PlannedShot> shot =
        world.canAttack ? planBullet(world, *foe, focus, comboStep, recoil, earlyToo)
                        : std::nullopt;
    const double hitsAt = shot ? nowSeconds + kFrameSeconds * kPressFrames + shot->hitSeconds : 0.0;
    // A bullet that came within the recoil of the one before it would pass
    // over the target.
    if (shot && (focus.lastShot != foe || hitsAt >= focus.bulletHitsAtSeconds + kRecoilSeconds)) {
      strike(*foe);
      focus.bulletHitsAtSeconds = hitsAt;
      // The joystick is let go until the press: a movement tick before it
      // would turn the bullet's way.
      if (shot->turned) {
        focus.pushDegrees = shot->pushDegrees;
        focus.pushFromFrame = focus.frames + 1;
        focus.pushUntilFrame = focus.frames + kPressFrames + framesOf(shot->hitSeconds) - 1;
      }
      return intent;
    }
    intent.walkDegrees = heroTwoApproach(*foe, at, recoil, focus.bulletTestsFromFrame >= 0);
    return intent;
  } else if (reaches(world, *foe, comboStep)) {
    strike(*foe);
    if (world.canAttack) return intent;
  }
  // Towards where it will be once the hero gets there (and, for hero 3,
  // when the hit comes); held through an attack, so that the hero sets off
  // the moment it ends.
  const float lead = at.distance(foe->getPosition()) / kHeroPointsPerSecond +
                     (hero.kind == 3 ? kHeroThreeHitDelaySeconds : 0.0f);
  intent.walkDegrees = angleDegrees(foe->positionAfter(lead) - at);
  return intent;
}

}  // namespace

bool PanelTap::operator==(const PanelTap& o) const {
  return tag == o.tag && std::string_view(button) == o.button;
}

Wander::Wander(std::uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}

std::uint32_t Wander::next() {
  // A 64-bit linear congruential step; the high half is the draw.
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<std::uint32_t>(state_ >> 32);
}

float Wander::degreesAt(double nowSeconds, engine::Vec2 heroPosition) {
  if (!inland(heroPosition, kEdgeMarginPoints)) {
    // Back towards the middle of the field, and a fresh heading once inland.
    untilSeconds_ = -1.0;
    return angleDegrees(engine::Vec2(kFieldWidth / 2, kFieldHeight / 2) - heroPosition);
  }
  if (nowSeconds >= untilSeconds_) {
    degrees_ = static_cast<float>(next() % 360) - 180.0f;
    untilSeconds_ =
        nowSeconds + kWanderMinSeconds + kWanderSpreadSeconds * (next() % 1000) / 1000.0;
  }
  return degrees_;
}

int nextComboStep(const Hero& hero, std::int64_t msSinceLastAttackEnd) {
  return ::nextComboStep(hero.kind, hero.attackIndex, msSinceLastAttackEnd);
}

bool attackWouldReach(const HelloWorld& world, const GEnemy& enemy, int comboStep) {
  if (!world.hero) return false;
  const Hero& hero = *world.hero;
  if (hero.kind == 1) return normalAttackWouldReach(hero, enemy, comboStep);
  return normalAttackSurelyReaches(hero, enemy, comboStep,
                                   hero.kind == 3 ? kHeroThreeSlackSeconds : kHeroTwoSlackSeconds);
}

BattleIntent decideBattle(const HelloWorld& world, const ReachTest& reaches, Wander& wander,
                          Focus& focus, double nowSeconds, int comboStep) {
  BattleIntent intent;
  if (!world.hero) return intent;
  if (const engine::Node* panel = frontPanel(world)) {
    intent.tapPanel = answerPanel(world, *panel);
    return intent;
  }
  const Hero& hero = *world.hero;
  const engine::Vec2 at = hero.getPosition();
  const Player& player = world.player;
  // A frame of the battle has run since the last look. The bullets' tests
  // start with the bullet fired in it when none flew, and stop at a test
  // that finds none flying.
  focus.frames += 1;
  const bool flying = !hero.normalBulletVect.empty();
  if (focus.bulletTestsFromFrame >= 0 && !flying &&
      (focus.frames - focus.bulletTestsFromFrame) % kBulletTestFrames == 0)
    focus.bulletTestsFromFrame = -1;
  if (flying && focus.bulletTestsFromFrame < 0) focus.bulletTestsFromFrame = focus.frames;
  if (hero.kind == 2) lookAtRecoils(world, focus);

  const GEnemy* foe = nearest(world.enemyVect, at, kSightPoints);
  intent.pressSkill = wantsSkill(world, foe);
  // Hero 3 walks while it spins: through the crowd.
  if (hero.kind == 3 && hero.getState() == SKILL) {
    intent.walkDegrees = spinHeading(world, at);
    return intent;
  }

  if (const GEnemy* creature = nearest(world.npc16Vect, at, kSightPoints)) {
    if (at.distance(creature->getPosition()) > kStandOnPoints)
      intent.walkDegrees = angleDegrees(creature->getPosition() - at);
    return intent;
  }

  // Without blood a press opens the blood-shortage panel, which the player
  // answers with the refill; without the coins for that there is nothing to
  // fight with, and it walks about (and picks up the kind-16 creature, which
  // needs no blood) instead.
  const bool canFight = player.currentBlood > 0 || player.coinsNumber >= kRefillPrice;
  if (canFight && hero.kind != 1) {
    BattleIntent fight = fightFocused(world, reaches, wander, focus, nowSeconds, comboStep);
    fight.pressSkill = intent.pressSkill;
    return fight;
  }
  const auto strikes = [&](const GEnemy& enemy) {
    return dirForAngle(angleDegrees(enemy.getPosition() - at)) == hero.dir &&
           reaches(world, enemy, comboStep);
  };
  // The nearest enemy is struck where it stands if a press would hit it;
  // else the player goes for its target (away from the edges).
  if (canFight && foe && !strikes(*foe)) foe = target(world.enemyVect, at, true);
  if (!foe || !canFight) {
    intent.walkDegrees = wander.degreesAt(nowSeconds, at);
    return intent;
  }
  if (!strikes(*foe)) {
    intent.walkDegrees = angleDegrees(foe->getPosition() - at);
    return intent;
  }
  // In reach and facing it: stand and strike while the button takes a press.
  intent.pressAttack = world.canAttack;
  return intent;
}

}  // namespace autoplay

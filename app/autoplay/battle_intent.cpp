#include "app/autoplay/battle_intent.h"

#include <algorithm>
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
  return static_cast<float>(hits) * perHit +
         at.distance(enemy.positionAfter(kTargetLookSeconds)) / kHeroPointsPerSecond;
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
  focus.recoilSinceSeconds = -1.0;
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
  // Hero 2 times its bullets to the target's recoil, which it sees start.
  if (foe->getState() != INJURED) {
    focus.recoilSinceSeconds = -1.0;
  } else if (focus.recoilSinceSeconds < 0.0) {
    focus.recoilSinceSeconds = nowSeconds;
  }
  if (hero.kind == 2) {
    const float recoil = focus.recoilSinceSeconds < 0.0
                             ? -1.0f
                             : static_cast<float>(nowSeconds - focus.recoilSinceSeconds);
    const float delay =
        world.canAttack && at.distance(foe->getPosition()) <= kHeroTwoFirePoints
            ? bulletSureHitSeconds(hero, *foe, comboStep, kHeroTwoSlackSeconds, recoil)
            : -1.0f;
    // A bullet that came within the recoil of the one before it would pass
    // over the target.
    if (delay >= 0.0f && (focus.lastShot != foe ||
                          nowSeconds + delay >= focus.bulletHitsAtSeconds + kRecoilSeconds)) {
      strike(*foe);
      focus.bulletHitsAtSeconds = nowSeconds + delay;
      return intent;
    }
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

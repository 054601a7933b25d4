#include "app/autoplay/battle_intent.h"

#include <string_view>

#include "game/actors/actor_animation_names.h"
#include "game/actors/angles.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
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
  return world.hero && normalAttackWouldReach(*world.hero, enemy, comboStep);
}

BattleIntent decideBattle(const HelloWorld& world, const ReachTest& reaches, Wander& wander,
                          double nowSeconds, int comboStep) {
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
  if (player.currentMana == player.maxMana && hero.getState() != SKILL && foe &&
      at.distance(foe->getPosition()) <= kSkillRangePoints) {
    intent.pressSkill = true;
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

// The battle scene's side of the hero's attacks: the attack button, the
// skill start, the sequences that time them, and the resolution of their
// hits on the enemies.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/action_callback.h"
#include "engine/core/action_move.h"
#include "engine/core/director.h"
#include "engine/core/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/battle/saturating_subtract.h"
#include "game/collision/polygon_collision.h"
#include "game/panels/panel_tags.h"
#include "game/panels/physical_shortage_layer.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/bg_music.h"

namespace {

// Several enemies killed by one hit fall this far apart, in list order.
constexpr float kKillStaggerSeconds = 0.02f;
constexpr float kKillRecoilSeconds = 0.3f;
// A dead enemy's body stays this long after its die animation starts.
constexpr float kBodyStaysSeconds = 1.5f;

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

engine::RefPtr<CallFunc> call(std::function<void()> function) {
  return CallFunc::create(std::move(function));
}

void setBarPercent(engine::ProgressTimer* bar, std::int32_t value, std::int32_t maximum) {
  if (bar) bar->setPercentage(static_cast<float>(Player::barPercent(value, maximum)));
}

}  // namespace

void HelloWorld::heroNormalAttackCallback() {
  if (!canAttack || !hero) return;
  if (player.currentBlood <= 0) {
    // One panel at a time: a second press behind an open panel (a key, say)
    // must not stack another.
    if (getChildByTag(kPhysicalShortageTag)) return;
    // A panel that cannot be built must not leave the game paused behind
    // nothing.
    engine::RefPtr<PhysicalShortageLayer> panel = PhysicalShortageLayer::create();
    if (!panel) return;
    engine::Director::getInstance()->pause();
    addChild(panel, kPanelZOrder, kPhysicalShortageTag);
    return;
  }
  canAttack = false;
  canSwitchHero = false;

  player.currentBlood = saturatingSubtract(player.currentBlood, player.attackBloodCost);
  Player::storeBlood(player.currentBlood);
  Player::flushStore();
  setBarPercent(heroBloodBar.get(), player.currentBlood, player.maxBlood);
  stats.bloodSpent += player.attackBloodCost;
  stats.attacksAccepted += 1;
  const std::int32_t attackNumber = stats.attacksAccepted;

  const int kind = hero->kind;
  if (kind == 1 || kind == 2) {
    // Only these two read the clock: a replay gives its readings back in order.
    thisTime = getCurrentTime();
    hero->attackIndex = nextComboStep(kind, hero->attackIndex, thisTime - lastTime);
  }

  unschedule(&HelloWorld::heroMoveUpdate);
  schedule(&HelloWorld::setView);
  hero->setState(ATTACK);
  if (isBgMusic) playEffectOnce(("music/sound/hero" + std::to_string(kind) + "_hit.wav").c_str());

  const engine::Vec2 p = hero->getPosition();
  auto attackMove = call([this] { hero->attackMove(); });
  auto toIdle = call([this] { hero_normalAttackToIdle(); });
  switch (kind) {
    case 1:
      // Hits at once, from where the hero stood before its lunge.
      runAction(Sequence::create(
          attackMove, call([this, p, attackNumber] { heroNormalAttackCollision(p, attackNumber); }),
          DelayTime::create(0.3f), call([this] { getLastTime(); }), DelayTime::create(0.1f),
          toIdle));
      break;
    case 2:
      // Hits only through its bullet.
      runAction(Sequence::create(attackMove, DelayTime::create(0.3f),
                                 call([this] { getLastTime(); }), DelayTime::create(0.1f), toIdle));
      break;
    case 3:
      runAction(Sequence::create(
          attackMove, DelayTime::create(kHeroThreeHitDelaySeconds),
          call([this, p, attackNumber] { heroNormalAttackCollision(p, attackNumber); }),
          DelayTime::create(0.7f), toIdle));
      break;
    default:
      break;
  }
}

void HelloWorld::heroNormalAttackCollision(engine::Vec2 p, std::int32_t attackNumber) {
  if (!resolveHit(HitKind::normal, p) || attackNumber <= stats.lastLandedAttack) return;
  stats.attacksLanded += 1;
  stats.lastLandedAttack = attackNumber;
}

void HelloWorld::skillAttackCollision(engine::Vec2 p) {
  resolveHit(HitKind::skill, p);
}

void HelloWorld::hero1_skillAttackCollision() {
  if (hero) skillAttackCollision(hero->getPosition());
}

bool HelloWorld::resolveHit(HitKind hitKind, engine::Vec2 p) {
  if (!hero) return false;
  const bool skill = hitKind == HitKind::skill;
  PolygonPoints attack = skill ? PolygonCollision::getHeroSkillAttackPolygon(hero->kind)
                               : PolygonCollision::getHeroNormalAttackPolygon(hero->kind, hero->dir,
                                                                              hero->attackIndex);
  attack.translate(p);
  const std::int32_t damage = skill ? hero->skillAttack : hero->attack;

  engine::RefVector<GEnemy> killed;
  bool hitAny = false;
  for (std::size_t i = 0; i < enemyVect.size(); ++i) {
    GEnemy* e = enemyVect.at(i);
    if (!hitConsiders(*e, p, skill) || !hitLands(attack, *e)) continue;
    hitAny = true;

    e->blood = std::max(saturatingSubtract(e->blood, damage), 0);
    setBarPercent(e->bloodBar.get(), e->blood, e->maxBlood);
    // Heroes 1 and 2 push along their own facing; hero 3 and every skill
    // push straight away from the hero.
    if (!skill && (hero->kind == 1 || hero->kind == 2)) {
      e->moveVec = -hero->moveVec;
    } else {
      e->calculateVect(hero->getPosition());
    }
    e->stopAllActions();
    if (e->bloodBarLayer) e->bloodBarLayer->stopAllActions();

    if (e->blood > 0) {
      e->setState(INJURED);
      e->injured();
      continue;
    }
    e->setState(DEAD);
    killed.pushBack(e);
    if (e->kind >= 1 && e->kind <= 16) stats.killsByKind[e->kind - 1] += 1;
    const float stagger = static_cast<float>(killed.size() - 1) * kKillStaggerSeconds;
    e->runAction(Sequence::create(DelayTime::create(stagger), call([e] { e->moveBack(); }),
                                  DelayTime::create(kKillRecoilSeconds),
                                  call([this, e] { startDeath(e); })));
  }
  reportHitTest(attack.points.data(), hitAny);

  // The places are freed at once, while the bodies still die on the map.
  for (GEnemy* e : killed) {
    enemyVect.erase(e);
    if (e->kind >= 1 && e->kind <= 16) enemyCounts[e->kind - 1] -= 1;
  }
  return hitAny;
}

void HelloWorld::startDeath(GEnemy* enemy) {
  enemy->death();
  // Started after the die animation and its coin drop, so that where both
  // end in the same frame (kind 15: 1.5 s each) the drop comes first and a
  // kill never loses its reward.
  enemy->runAction(Sequence::create(DelayTime::create(kBodyStaysSeconds),
                                    call([this, enemy] { removeEnemy(enemy); })));
}

void HelloWorld::reportHitTest(const engine::Vec2* polygonOnMap, bool hit) const {
  if (!hitTestObserver) return;
  hitTestObserver(
      std::vector<engine::Vec2>(polygonOnMap, polygonOnMap + PolygonPoints::kQuadVertices), hit);
}

void HelloWorld::heroSkillAttackCallback() {
  if (!hero) return;
  player.currentMana = 0;
  Player::storeMana(player.currentMana);
  Player::flushStore();
  setBarPercent(heroManaBar.get(), player.currentMana, player.maxMana);
  if (uiBar && uiBar->skillButton) uiBar->skillButton->setBright(false);
  stats.skillsUsed += 1;

  unschedule(&HelloWorld::heroMoveUpdate);
  canAttack = false;
  canSwitchHero = false;
  hero->setState(SKILL);
  hero->stopAllActions();
  keepHeroBarsAboveHero();

  switch (currentHeroId) {
    case 1:
      runAction(Sequence::create(call([this] { hero->heroSkillAttack(); }), DelayTime::create(1.2f),
                                 call([this] { hero1_skillAttackCollision(); }),
                                 DelayTime::create(0.5f),
                                 call([this] { hero_skillAttackToIdle(); })));
      break;
    case 2:
      // The hits come from the falling light bullets.
      runAction(Sequence::create(call([this] { hero->heroSkillAttack(); }), DelayTime::create(2.0f),
                                 call([this] {
                                   hero_skillAttackToIdle();
                                   hero->hero2_clearSkillBulletVect();
                                 })));
      break;
    case 3:
      // The spin runs on the hero itself and ends with hero_changeToIdle.
      hero->heroSkillAttack();
      break;
    default:
      break;
  }
}

void HelloWorld::keepHeroBarsAboveHero() {
  if (!hero || !heroBarLayer) return;
  heroBarLayer->stopAllActions();
  heroBarLayer->setPosition(hero->getPosition() + engine::Vec2(0.0f, kHeroBarRisePoints));
}

void HelloWorld::hero_changeToIdle() {
  if (!hero) return;
  hero->stopAllActions();
  // An attack's end may cut short a knock-back that a strike started during
  // the attack.
  keepHeroBarsAboveHero();
  // The spin's area test belongs to the skill the stop has just ended: left
  // scheduled it would go on hitting around the hero for the rest of the battle.
  unschedule(&HelloWorld::hero1_skillAttackCollision);
  hero->setState(IDLE);
  // The stop ended any stand animation too, so it must start again even when
  // the hero was already standing (an attack's end and then a skill's end).
  hero->lastState = SKILL;
  hero->idle();
  canSwitchHero = true;
  canAttack = true;
}

void HelloWorld::hero_normalAttackToIdle() {
  if (hero && hero->kind == 3 && hero->getState() == SKILL) {
    // A skill started during hero 3's attack runs on the hero itself: ending
    // the attack here would cancel the spin the mana has paid for. The spin
    // returns the hero to idle and the buttons when it ends; only the
    // attack's camera stops now (the spin runs the movement tick itself).
    unschedule(&HelloWorld::setView);
    return;
  }
  hero_changeToIdle();
  unschedule(&HelloWorld::setView);
  schedule(&HelloWorld::heroMoveUpdate, kMoveTickSeconds);
}

void HelloWorld::hero_skillAttackToIdle() {
  hero_changeToIdle();
  schedule(&HelloWorld::heroMoveUpdate, kMoveTickSeconds);
}

std::int64_t HelloWorld::getCurrentTime() const {
  return engine::Director::getInstance()->getClock()->now().milliseconds();
}

void HelloWorld::getLastTime() {
  lastTime = getCurrentTime();
}

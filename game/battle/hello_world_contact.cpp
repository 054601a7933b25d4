// What happens to the hero besides its own attacks: the strike of the
// enemy kinds that strike back, and the touch that collects the kind-16
// creature.

#include "engine/core/action_callback.h"
#include "engine/core/action_move.h"
#include "engine/core/sequence.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/enemy_wander.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "game/battle/saturating_subtract.h"
#include "game/collision/polygon_collision.h"

namespace {

// The hero recoils this long after a strike before it is back in play.
constexpr float kInjurySeconds = 0.6f;
// The kind-16 creature is collected only closer than this.
constexpr float kContactReach = 300.0f;
constexpr int kCollectedKind = 16;

}  // namespace

void HelloWorld::enemyAttackCollision(GEnemy* enemy) {
  if (!enemy || !hero) return;
  // No strike lands while the hero recoils or uses its skill.
  const STATE heroState = hero->getState();
  if (heroState == INJURED || heroState == SKILL) return;

  PolygonPoints strike = PolygonCollision::getEnemyAttackPolygon(enemy);
  strike.translate(enemy->getPosition());
  PolygonPoints body = PolygonCollision::getHeroPolygon(hero->kind);
  body.translate(hero->getPosition());
  const bool hit = PolygonCollision::polygonCollision(strike.quad(), body.quad());
  reportHitTest(strike.points.data(), hit);
  if (!hit) return;

  stats.strikesTaken += 1;
  canAttack = false;
  canSwitchHero = false;
  unschedule(&HelloWorld::heroMoveUpdate);
  // The view follows the knock-back.
  schedule(&HelloWorld::setView);

  // Blood may go below 0: the next attack press offers the refill.
  player.currentBlood = saturatingSubtract(player.currentBlood, enemy->attack);
  Player::storeBlood(player.currentBlood);
  Player::flushStore();
  if (heroBloodBar)
    heroBloodBar->setPercentage(
        static_cast<float>(Player::barPercent(player.currentBlood, player.maxBlood)));

  hero->moveVec = -enemy->moveVec;
  hero->stopAllActions();
  // The knock-back moves the bars with the hero; a lunge cut short must not.
  keepHeroBarsAboveHero();
  Hero* struck = hero.get();
  hero->runAction(
      engine::Sequence::create(engine::CallFunc::create([struck] { struck->injured(); }),
                               engine::DelayTime::create(kInjurySeconds),
                               engine::CallFunc::create([this] { hero_normalAttackToIdle(); })));
}

bool HelloWorld::npc16Collision(Hero* who, GEnemy* enemy) {
  if (!who || !enemy) return false;
  PolygonPoints heroBody = PolygonCollision::getHeroPolygon(who->kind);
  heroBody.translate(who->getPosition());
  PolygonPoints enemyBody = PolygonCollision::getEnemyPolygon(enemy);
  enemyBody.translate(enemy->getPosition());
  return PolygonCollision::polygonCollision(heroBody.quad(), enemyBody.quad());
}

void HelloWorld::npc16CollisionCallback() {
  if (!hero) return;
  engine::RefVector<GEnemy> gone;
  for (GEnemy* e : npc16Vect) {
    const engine::Vec2 q = e->getPosition();
    if (!insideEnemyBounds(q)) {
      // Wandered off: removed at once, without coins.
      gone.pushBack(e);
      removeEnemy(e);
      continue;
    }
    if (hero->getPosition().distance(q) < kContactReach && npc16Collision(hero.get(), e) &&
        e->getState() != DEAD) {
      e->stopAllActions();
      if (e->bloodBarLayer) e->bloodBarLayer->stopAllActions();
      // Its blood stays; only the bar shows it gone.
      if (e->bloodBar) e->bloodBar->setPercentage(0.0f);
      e->setState(DEAD);
      gone.pushBack(e);
      if (e->kind >= 1 && e->kind <= 16) stats.killsByKind[e->kind - 1] += 1;
      stats.npc16Collected += 1;
      startDeath(e);
    }
  }
  for (GEnemy* e : gone) {
    if (e->kind == kCollectedKind) npc16Vect.erase(e);
    if (e->kind >= 1 && e->kind <= 16) enemyCounts[e->kind - 1] -= 1;
  }
}

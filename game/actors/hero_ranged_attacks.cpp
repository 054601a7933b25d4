// The hero's attacks that create objects of their own or run for a while:
// hero 2's bullets and light bullets, and the skills of all three kinds.
// They only decide where and when a hit is asked for; the battle scene
// resolves it.

#include <string>

#include "engine/core/action_callback.h"
#include "engine/core/action_move.h"
#include "engine/core/repeat.h"
#include "engine/core/sequence.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/hero.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "game/battle/depth_order.h"
#include "game/battle/hello_world.h"
#include "game/collision/collision_file_cache.h"
#include "game/shell/bg_music.h"

namespace {

constexpr int kBulletZOrder = 1;
// Light bullets wait 150 points above their landing point (their timing is
// one of the attack rules).
constexpr float kLightBulletRise = 150.0f;
constexpr int kLightBulletGlowFrames = 4;
static_assert(kLightBulletGlowFrames * 0.1f == kLightBulletGlowSeconds);
// The skill animation "hero<kind>_ji1": 17 frames for kinds 1 and 2, 7 for
// kind 3's wind-up; kind 3's spin loop "hero3_ji2" of 4 frames, 10 times.
constexpr int kSkillFrames = 17;
constexpr int kWindUpFrames = 7;
constexpr int kSpinFrames = 4;
constexpr unsigned kSpinLoops = 10;
// Hero 2's entry of the hero collision file holds the light bullets' points.
constexpr int kBulletPointEntry = 1;

engine::Node* battleMap() {
  return HelloWorld::single ? HelloWorld::single->tileMap.get() : nullptr;
}

engine::RefPtr<engine::Animate> animateOf(engine::RefPtr<engine::Animation> animation) {
  if (!animation) return nullptr;
  return engine::Animate::create(std::move(animation));
}

}  // namespace

void Hero::heroSkillAttack() {
  if (isBgMusic) playEffectOnce(("music/sound/hero" + std::to_string(kind) + "_ji.wav").c_str());
  lastState = getState();
  const std::string skillName = spriteName + "_ji1";
  if (kind == 1) {
    runAction(animateOf(getAttackAnimate(skillName.c_str(), kSkillFrames)));
  } else if (kind == 2) {
    runAction(animateOf(getAttackAnimate(skillName.c_str(), kSkillFrames)));
    hero2_addSkillBulletSprite(getPosition());
    for (std::size_t i = 0; i < skillBulletVect.size(); ++i) {
      engine::Sprite* bullet = skillBulletVect.at(i);
      // Where it lands, fixed now: the hit comes there even if the hero moves on.
      const engine::Vec2 landing = bullet->getPosition() - engine::Vec2(0.0f, kLightBulletRise);
      const float wait = kLightBulletFirstSeconds + kLightBulletGapSeconds * static_cast<float>(i);
      bullet->runAction(engine::Sequence::create(
          engine::DelayTime::create(wait),
          engine::CallFunc::create([this, bullet] { hero2_setSkillBulletVisible(bullet); }),
          engine::MoveBy::create(kLightBulletFallSeconds, engine::Vec2(0.0f, -kLightBulletRise)),
          animateOf(HelloWorld::getAnimation("hero2_guang2", kLightBulletGlowFrames)),
          engine::CallFunc::create([landing] {
            if (HelloWorld::single) HelloWorld::single->skillAttackCollision(landing);
          }),
          engine::CallFunc::create([this, bullet] { hero2_removeSkillBulletSprite(bullet); })));
    }
  } else if (kind == 3) {
    const std::string spinName = spriteName + "_ji2";
    runAction(engine::Sequence::create(
        animateOf(getAttackAnimate(skillName.c_str(), kWindUpFrames)),
        engine::CallFunc::create([this] { hero3_openSkillAttackDetection(); }),
        engine::Repeat::create(animateOf(HelloWorld::getAnimation(spinName.c_str(), kSpinFrames)),
                               kSpinLoops),
        engine::CallFunc::create([this] { hero3_closeSkillAttackDetection(); })));
  }
}

void Hero::hero2_addNormalBulletSprite() {
  const std::string picture = "hero2_zidan" + std::to_string(variantForDir(dir)) + "_1.png";
  engine::RefPtr<engine::Sprite> bullet = engine::Sprite::createWithSpriteFrameName(picture);
  if (!bullet) return;
  if (isMirroredDir(dir)) bullet->setScaleX(-1.0f);
  normalBulletVect.pushBack(bullet);
  // The bullet carries the number of the attack that fired it, so that its
  // hits count for that attack.
  if (HelloWorld::single) bullet->setTag(HelloWorld::single->stats.attacksAccepted);
  bullet->setPosition(getPosition());
  if (engine::Node* map = battleMap()) map->addChild(bullet, kBulletZOrder);
  engine::Sprite* flying = bullet.get();
  bullet->runAction(engine::Sequence::create(
      engine::MoveBy::create(kBulletSeconds, moveVec * kBulletReachPoints),
      engine::CallFunc::create([this, flying] { hero2_removeNormalBulletSprite(flying); })));
}

void Hero::hero2_openNormalAttackDetection() {
  if (normalBulletVect.empty()) {
    unschedule(&Hero::hero2_openNormalAttackDetection);
    return;
  }
  // A copy: a hit may end in anything, and the list must not change under the walk.
  const engine::RefVector<engine::Sprite> bullets = normalBulletVect;
  for (engine::Sprite* bullet : bullets) {
    // Sorted with the actors, as they are.
    bullet->setLocalZOrder(depthForY(bullet->getPositionY()));
    if (HelloWorld::single)
      HelloWorld::single->heroNormalAttackCollision(bullet->getPosition(), bullet->getTag());
  }
}

void Hero::hero2_removeNormalBulletSprite(engine::Node* bullet) {
  if (!bullet) return;
  const engine::RefPtr<engine::Node> keep(bullet);
  bullet->stopAllActions();
  bullet->removeFromParent();
  for (std::size_t i = 0; i < normalBulletVect.size(); ++i) {
    if (normalBulletVect.at(i) == bullet) {
      normalBulletVect.eraseAt(i);
      break;
    }
  }
}

void Hero::hero2_addSkillBulletSprite(engine::Vec2 origin) {
  const std::shared_ptr<const CollisionFile> file = loadCollisionFile("hero/hero_collision.json");
  // Without the file (already reported) the skill shows its animation alone.
  if (!file) return;
  for (const engine::Vec2& point : file->bulletPoints(kBulletPointEntry)) {
    engine::RefPtr<engine::Sprite> bullet =
        engine::Sprite::createWithSpriteFrameName("hero2_guang1_1.png");
    if (!bullet) continue;
    if (engine::Node* map = battleMap()) map->addChild(bullet, kBulletZOrder);
    skillBulletVect.pushBack(bullet);
    bullet->setPosition(origin + point + engine::Vec2(0.0f, kLightBulletRise));
    bullet->setVisible(false);
  }
}

void Hero::hero2_setSkillBulletVisible(engine::Node* bullet) {
  if (bullet) bullet->setVisible(true);
}

void Hero::hero2_removeSkillBulletSprite(engine::Node* bullet) {
  if (!bullet) return;
  const engine::RefPtr<engine::Node> keep(bullet);
  bullet->stopAllActions();
  bullet->removeFromParent();
}

void Hero::hero2_clearSkillBulletVect() {
  skillBulletVect.clear();
}

void Hero::hero3_openSkillAttackDetection() {
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  // The hero walks while it spins; its walk keeps the spin animation.
  battle->schedule(&HelloWorld::heroMoveUpdate, kMoveTickSeconds);
  battle->schedule(&HelloWorld::hero1_skillAttackCollision, kSpinHitSeconds);
}

void Hero::hero3_closeSkillAttackDetection() {
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  battle->unschedule(&HelloWorld::hero1_skillAttackCollision);
  // The movement tick stays on.
  battle->hero_changeToIdle();
}

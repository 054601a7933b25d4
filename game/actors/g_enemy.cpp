#include "game/actors/g_enemy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/action_callback.h"
#include "engine/core/action_move.h"
#include "engine/core/action_move_then.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/sequence.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/angles.h"
#include "game/actors/enemy_kinds.h"
#include "game/actors/enemy_wander.h"
#include "game/battle/hello_world.h"
#include "game/shell/bg_music.h"

namespace {

constexpr std::int32_t kStartSpeed = 80;
constexpr std::int32_t kSpeedAfterHit = 120;
constexpr float kLegLength = 300.0f;
// A recoil lasts 0.4 s before the enemy walks on; a striking kind starts its
// strike after 0.5 s and walks on 0.3 s after the strike's hit test.
constexpr float kRecoilSeconds = 0.4f;
constexpr float kRecoilBeforeStrikeSeconds = 0.5f;
constexpr float kAfterStrikeTestSeconds = 0.3f;

engine::Size battleVisibleSize() {
  if (HelloWorld::single) return HelloWorld::single->visibleSize;
  return engine::Director::getInstance()->getVisibleSize();
}

engine::Node* battleTileMap() {
  return HelloWorld::single ? HelloWorld::single->tileMap.get() : nullptr;
}

}  // namespace

GEnemy::GEnemy() = default;
GEnemy::~GEnemy() = default;

engine::RefPtr<GEnemy> GEnemy::create(int kind) {
  auto enemy = engine::makeRef<GEnemy>();
  if (!enemy->init() || !enemy->initWithKind(kind)) return nullptr;
  return enemy;
}

bool GEnemy::initWithKind(int enemyKind) {
  kind = enemyKind;
  typeName = "npc";
  speed = kStartSpeed;
  const EnemyKindValues values = enemyKindValues(kind);
  blood = values.blood;
  maxBlood = values.blood;
  coinValue = values.coinValue;
  bodyHeight = values.bodyHeight;
  if (enemyStrikesBack(kind)) {
    attackIndex = 1;
    attack = values.attack;
  }
  if (kind >= 1 && kind <= 16) {
    spriteName = "npc" + std::to_string(kind);
    setSpriteFrame(spriteName + "_pao1_1.png");
  }
  setScale(4.0f / 3.0f);
  setArmature();
  setState(WALK);

  const engine::Size visible = battleVisibleSize();
  targetPos = engine::Vec2(visible.width / 2.0f, visible.height / 2.0f);
  const engine::Vec2 start = initEnemyPosition();
  moveVec = (targetPos - start).getNormalized();
  moveAngle = angleDegrees(moveVec);
  changeMoveVec();
  setPosition(start);
  addBloodBar();
  bloodBarLayer->setPosition(start + engine::Vec2(0.0f, bodyHeight / 2.0f));
  return true;
}

engine::Vec2 GEnemy::initEnemyPosition() {
  return spawnPointFromDraws(lrand48Draw);
}

void GEnemy::changeMoveVec() {
  moveAngle = turnedAngle(moveAngle, lrand48Draw);
  moveVec = unitVectorForDegrees(moveAngle);
  changeDir(moveAngle);
}

void GEnemy::walk() {
  stopAllActions();
  GBaseSprite::walk();
  targetPos = getPosition() + moveVec * kLegLength;
  const engine::Vec2 barOffset(0.0f, bodyHeight / 2.0f);
  if (bloodBarLayer) {
    // The bar's own moves (a knock-back's) end with the enemy's; set it
    // exactly above the head so that a move still finishing this frame
    // cannot skew the new leg.
    bloodBarLayer->stopAllActions();
    bloodBarLayer->setPosition(getPosition() + barOffset);
  }
  // In sequence: the leg's move, with the bar riding along from above the
  // head to above the leg's end, step for step with the enemy; then a new
  // heading; then the next leg.
  runAction(engine::MoveToThen::create(legSeconds(), targetPos, bloodBarLayer, barOffset,
                                       {[this] { changeMoveVec(); }, [this] { walk(); }}));
}

float GEnemy::legSeconds() const {
  // Whole seconds, as the game has always timed its legs: 3 s at speed 80
  // (100 points a second), 2 s at 120 (150 points a second).
  return static_cast<float>(300 / std::max(speed, 1));
}

engine::Vec2 GEnemy::positionAfter(float seconds) const {
  const engine::Vec2 at = getPosition();
  if (getState() != WALK || seconds <= 0.0f) return at;
  const float left = at.distance(targetPos);
  const float walked = kLegLength / legSeconds() * seconds;
  if (walked >= left) return targetPos;
  return at + (targetPos - at) * (walked / left);
}

void GEnemy::addBloodBar() {
  bloodBarLayer = engine::Layer::create();
  if (engine::Node* map = battleTileMap()) map->addChild(bloodBarLayer);
  bloodBarLayer->addChild(engine::Sprite::createWithSpriteFrameName("xuetiao01.png"));
  bloodBar =
      engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("xuetiao02.png"));
  bloodBar->setType(engine::ProgressTimer::Type::BAR);
  // Fixed at the left end and shrinking towards it.
  bloodBar->setMidpoint(engine::Vec2(0.0f, 1.0f));
  bloodBar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
  bloodBar->setPercentage(100.0f);
  bloodBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  bloodBarLayer->addChild(bloodBar);
}

void GEnemy::calculateVect(engine::Vec2 point) {
  moveVec = (point - getPosition()).getNormalized();
}

void GEnemy::injured() {
  // The knock-back starts with the hit itself rather than as the recoil
  // sequence's first step, so that it is started before that sequence: both
  // end at 0.4 s, and the one started first steps first in that frame. Were
  // it started from inside the sequence, the walk the sequence returns to at
  // 0.4 s would stop it just before its last frame of movement.
  moveBack();
  if (enemyStrikesBack(kind)) {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kRecoilBeforeStrikeSeconds),
                                 engine::CallFunc::create([this] { injuredChangeToAttack(); }),
                                 engine::DelayTime::create(enemyStrikeTestDelaySeconds(kind)),
                                 engine::CallFunc::create([this] {
                                   if (HelloWorld::single)
                                     HelloWorld::single->enemyAttackCollision(this);
                                 }),
                                 engine::DelayTime::create(kAfterStrikeTestSeconds),
                                 engine::CallFunc::create([this] { injuredChangeToWalk(); })));
    return;
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kRecoilSeconds),
                                     engine::CallFunc::create([this] { injuredChangeToWalk(); })));
}

void GEnemy::moveBack() {
  moveAngle = angleDegrees(moveVec);
  changeDir(moveAngle);
  beInjured();
  runKnockBack(bloodBarLayer.get());
  speed = kSpeedAfterHit;
}

void GEnemy::injuredChangeToWalk() {
  moveVec = -moveVec;
  moveAngle = angleDegrees(moveVec);
  changeMoveVec();
  moveAngle = angleDegrees(moveVec);
  changeDir(moveAngle);
  setState(WALK);
  walk();
}

void GEnemy::injuredChangeToAttack() {
  // Kinds 2 and 12 share this sound.
  if (isBgMusic) playEffectOnce("music/sound/npc2_hit.wav");
  setState(ATTACK);
  playAttack();
}

void GEnemy::death() {
  if (isBgMusic) playEffectOnce(("music/sound/npc" + std::to_string(kind) + "_die.wav").c_str());
  lastState = getState();
  const std::string name = animationName(spriteName, "die", dir);
  getAnimate(name.c_str(), dieFrameCount(kind));
  engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
  // Set on the cached animation, so every die animation plays at this pace.
  if (animation) animation->setDelayPerUnit(kDieFrameDelaySeconds);
  applyMirror();
  std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
  if (animation) steps.push_back(engine::Animate::create(animation));
  steps.push_back(engine::CallFunc::create([this] { createCoins(coinValue); }));
  runAction(engine::Sequence::create(std::move(steps)));
}

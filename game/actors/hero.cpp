#include "game/actors/hero.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/action_move.h"
#include "engine/core/sequence.h"
#include "game/actors/angles.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/shell/bg_music.h"

namespace {

// Hero 1's lunge: 90 points along its movement vector in 0.2 s.
constexpr float kLungeDistance = 90.0f;
constexpr float kLungeSeconds = 0.2f;

// Values of a hero kind at grade 1 and what each grade adds.
struct HeroKindValues {
  std::int32_t baseAttack;
  std::int32_t attackGrowth;
  std::int32_t priceGrowth;  // upgradePrice = priceGrowth × grade + priceBase
  std::int32_t priceBase;
  std::int32_t unlockPrice;
};

constexpr HeroKindValues kHeroKinds[3] = {
    {100, 20, 40, 160, 0},
    {100, 20, 60, 140, 2000},
    {300, 60, 80, 120, 5000},
};
constexpr std::int32_t kBaseSkillAttack = 1000;
constexpr std::int32_t kSkillAttackGrowth = 100;

std::int32_t clampedToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

const HeroKindValues* heroKindValues(int kind) {
  if (kind < 1 || kind > 3) return nullptr;
  return &kHeroKinds[kind - 1];
}

engine::Node* heroBars() {
  return HelloWorld::single ? HelloWorld::single->heroBarLayer.get() : nullptr;
}

}  // namespace

engine::RefPtr<Hero> Hero::create(int kind) {
  auto hero = engine::makeRef<Hero>();
  if (!hero->init() || !hero->initWithKind(kind)) return nullptr;
  return hero;
}

bool Hero::initWithKind(int heroKind) {
  kind = heroKind;
  typeName = "hero";
  attackIndex = 1;
  speed = 8;
  grade = 1;
  if (const HeroKindValues* values = heroKindValues(kind)) {
    attack = values->baseAttack;
    attackGrowth = values->attackGrowth;
    skillAttack = kBaseSkillAttack;
    skillAttackGrowth = kSkillAttackGrowth;
    upgradePrice = values->priceGrowth * grade + values->priceBase;
    isUnlocked = kind == 1;
    // Set for every kind (0 for kind 1) so that a hero switched in place by
    // changeHero never keeps the price of the kind it was before.
    unlockPrice = values->unlockPrice;
    spriteName = "hero" + std::to_string(kind);
    // Forget hero 2's previous skill bullets; the sprites themselves are the
    // map's and are not touched.
    if (kind == 2) skillBulletVect.clear();
    setSpriteFrame(spriteName + "_zhan1_1.png");
  }
  setScale(4.0f / 3.0f);
  setArmature();
  setState(WALK);
  moveVec = engine::Vec2(0.0f, 1.0f);
  return true;
}

void Hero::setHero() {
  const HeroKindValues* values = heroKindValues(kind);
  if (!values) return;
  // A stored grade is taken as it is, however large or negative: the values
  // are worked out in 64 bits and held at the ends of the 32-bit range rather
  // than wrapping round (grade 2^31 - 1 would otherwise hit less than grade 1).
  const std::int64_t g = grade;
  attack = clampedToInt32(values->baseAttack + (g - 1) * attackGrowth);
  skillAttack = clampedToInt32(kBaseSkillAttack + (g - 1) * skillAttackGrowth);
  upgradePrice = clampedToInt32(values->priceGrowth * g + values->priceBase);
}

void Hero::changeHero(int heroKind) {
  stopAllActions();
  const DIR keptDir = dir;
  const engine::Vec2 keptMoveVec = moveVec;
  initWithKind(heroKind);
  grade = Player::storedGrade(heroKind, 0);
  setHero();
  dir = keptDir;
  moveVec = keptMoveVec;
  // The initialisation left the state at WALK, so this starts the new kind's
  // stand animation in the kept facing.
  idle();
}

void Hero::walk() {
  if (getState() != lastState || lastDir != dir) {
    if (kind == 3 && getState() == SKILL) {
      // Hero 3 walks while its skill animation plays on.
      lastDir = dir;
    } else {
      stopAllActions();
      GBaseSprite::walk();
    }
  }
  setPosition(getPosition() + moveVec * static_cast<float>(speed));
  if (engine::Node* bars = heroBars()) {
    bars->setPosition(getPosition() + engine::Vec2(0.0f, kHeroBarRisePoints));
  }
}

void Hero::attackMove() {
  stopAllActions();
  playAttack();
  if (kind == 1) {
    auto lunge = engine::MoveBy::create(kLungeSeconds, moveVec * kLungeDistance);
    runAction(lunge);
    if (engine::Node* bars = heroBars()) bars->runAction(lunge->clone());
  }
  if (kind == 2) {
    // One hit test serves every bullet in flight.
    if (normalBulletVect.empty())
      schedule(&Hero::hero2_openNormalAttackDetection, kBulletTestSeconds);
    hero2_addNormalBulletSprite();
  }
}

void Hero::injured() {
  if (isBgMusic) playEffectOnce(("music/sound/hero" + std::to_string(kind) + "_shang.wav").c_str());
  setState(INJURED);
  changeDir(angleDegrees(moveVec));
  beInjured();
  runKnockBack(heroBars());
}

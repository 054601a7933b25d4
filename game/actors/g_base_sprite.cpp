#include "game/actors/g_base_sprite.h"

#include <algorithm>
#include <vector>

#include "engine/core/action_move.h"
#include "engine/core/repeat.h"
#include "engine/core/sequence.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "game/actors/actor_animation_names.h"

namespace {

// An animation of the frames "<name>_1.png" … "<name>_<frameCount>.png" of
// the frame cache, 0.1 s each, played once. A frame missing from the cache
// (the cache says so once per name) leaves an empty slot: the actor shows
// nothing for that slot, and the animation keeps its length, so that every
// sequence timed by it keeps its pace.
engine::RefPtr<engine::Animation> buildAnimation(const char* name, int frameCount) {
  std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
  frames.reserve(static_cast<std::size_t>(std::max(frameCount, 0)));
  auto* cache = engine::SpriteFrameCache::getInstance();
  const std::string prefix = std::string(name) + "_";
  for (int i = 1; i <= frameCount; ++i) {
    frames.emplace_back(cache->getSpriteFrameByName(prefix + std::to_string(i) + ".png"));
  }
  return engine::Animation::createWithSpriteFrames(std::move(frames), kFrameDelaySeconds, 1);
}

}  // namespace

void GBaseSprite::walk() {
  lastState = state;
  lastDir = dir;
  playCachedAnimation("pao", walkFrameCount(typeName, kind), true);
}

void GBaseSprite::setArmature() {
  dir = UP;
  state = IDLE;
  lastState = WALK;
  lastDir = UP_LEFT;
}

void GBaseSprite::idle() {
  if (state == IDLE && lastState == IDLE) return;
  lastState = state;
  playCachedAnimation("zhan", kStandFrameCount, true);
}

void GBaseSprite::playAttack() {
  lastState = state;
  const int frameCount = attackFrameCount(typeName, kind, attackIndex);
  // Only heroes and enemy kinds 2 and 12 have attack art.
  if (frameCount == 0) return;
  const std::string name = animationName(spriteName, attackActionWord(attackIndex), dir);
  engine::RefPtr<engine::Animation> animation = getAttackAnimate(name.c_str(), frameCount);
  applyMirror();
  runAction(engine::Animate::create(animation));
}

void GBaseSprite::beInjured() {
  lastState = state;
  playCachedAnimation("shang", kHitFrameCount, false);
}

void GBaseSprite::runKnockBack(engine::Node* follower) {
  constexpr float kDelaySeconds = 0.2f;
  constexpr float kMoveSeconds = 0.2f;
  constexpr float kDistance = 100.0f;
  auto knockBack =
      engine::Sequence::create(engine::DelayTime::create(kDelaySeconds),
                               engine::MoveBy::create(kMoveSeconds, -moveVec * kDistance));
  runAction(knockBack);
  if (follower) follower->runAction(knockBack->clone());
}

void GBaseSprite::changeDir(float angle) {
  dir = dirForAngle(angle);
}

void GBaseSprite::getAnimate(const char* name, int frameCount) {
  auto* animations = engine::AnimationCache::getInstance();
  // The first frame count built for a name stays in force.
  if (animations->getAnimation(name)) return;
  animations->addAnimation(buildAnimation(name, frameCount), name);
}

engine::RefPtr<engine::Animation> GBaseSprite::getAttackAnimate(const char* name, int frameCount) {
  return buildAnimation(name, frameCount);
}

std::string GBaseSprite::playCachedAnimation(const char* action, int frameCount, bool loop) {
  const std::string name = animationName(spriteName, action, dir);
  getAnimate(name.c_str(), frameCount);
  engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
  applyMirror();
  if (!animation) return name;
  engine::RefPtr<engine::Animate> animate = engine::Animate::create(animation);
  if (loop) {
    runAction(engine::RepeatForever::create(animate));
  } else {
    runAction(animate);
  }
  return name;
}

void GBaseSprite::applyMirror() {
  setScaleX(isMirroredDir(dir) ? -1.0f : 1.0f);
}

/*
 * Keeps named animations in one process-wide map that owns a reference to each and hands out plain
 * pointers.
 */
#include "engine/graphics/animation_cache.h"

#include <utility>

#include "engine/core/director.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
  static AnimationCache instance;
  return &instance;
}

AnimationCache::AnimationCache() {
  // Registered once, when the first getInstance() call constructs the cache.
  Director::getInstance()->addResetHook([this] { removeAllAnimations(); });
}

void AnimationCache::addAnimation(RefPtr<Animation> animation, const std::string& name) {
  // A null animation leaves an existing entry of that name in place.
  if (!animation) return;
  animations_.insert_or_assign(name, std::move(animation));
}

Animation* AnimationCache::getAnimation(std::string_view name) const {
  auto found = animations_.find(name);
  // The pointer may dangle once the entry is replaced or removed, unless the caller holds its own
  // reference.
  return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(std::string_view name) {
  if (auto found = animations_.find(name); found != animations_.end()) animations_.erase(found);
}

}  // namespace engine

#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/graphics/animation.h"

namespace engine {

/// Frame animations by name ("hero1_zhan1"), shared by everyone who plays
/// them. The cache holds one reference to each. A singleton, emptied between
/// tests by the engine's reset hook. Main thread only.
class AnimationCache {
 public:
  /// The process-wide cache.
  static AnimationCache* getInstance();

  AnimationCache(const AnimationCache&) = delete;
  AnimationCache& operator=(const AnimationCache&) = delete;

  /// Stores `animation` under `name`, replacing any animation of that name
  /// (callers that want the first one to stay look it up first).
  void addAnimation(RefPtr<Animation> animation, const std::string& name);
  /// The animation named `name`, or null (silently: asking is how callers
  /// find out whether to build it). Non-owning.
  Animation* getAnimation(std::string_view name) const;
  /// Drops the animation named `name`, if any.
  void removeAnimation(std::string_view name);
  /// Drops every animation (those held elsewhere live on).
  void removeAllAnimations() { animations_.clear(); }
  std::size_t getAnimationCount() const { return animations_.size(); }

 private:
  AnimationCache();

  std::map<std::string, RefPtr<Animation>, std::less<>> animations_;
};

}  // namespace engine

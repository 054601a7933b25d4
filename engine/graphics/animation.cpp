/*
 * Builds animations through one factory that raises a negative delay to zero, and appends frames
 * without disturbing lists already shared out.
 */
#include "engine/graphics/animation.h"

#include <algorithm>

namespace engine {

RefPtr<Animation> Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames,
                                                    float delayPerUnit, unsigned int loops) {
  return createWithSpriteFrames(
      std::vector<RefPtr<SpriteFrame>>(frames.refs().begin(), frames.refs().end()), delayPerUnit,
      loops);
}

RefPtr<Animation> Animation::createWithSpriteFrames(std::vector<RefPtr<SpriteFrame>> frames,
                                                    float delayPerUnit, unsigned int loops) {
  return RefPtr<Animation>(new Animation(std::move(frames), std::max(delayPerUnit, 0.0f), loops));
}

void Animation::addSpriteFrame(RefPtr<SpriteFrame> frame) {
  // An Animate holds this list and a raw pointer into its storage, which push_back could
  // reallocate; the copy leaves that storage alone, and later appends reuse the copy until it is
  // shared.
  if (frames_.use_count() > 1)
    frames_ = std::make_shared<std::vector<RefPtr<SpriteFrame>>>(*frames_);
  frames_->push_back(std::move(frame));
}

RefPtr<Animation> Animation::create() {
  return createWithSpriteFrames(std::vector<RefPtr<SpriteFrame>>{}, 0.0f, 1);
}

}  // namespace engine

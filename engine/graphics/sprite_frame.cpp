/*
 * Creates frames, refusing a null texture so that a frame can count on having one, and works out
 * where a trimmed picture lies within its untrimmed size.
 */
#include "engine/graphics/sprite_frame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture) {
  if (!texture) return nullptr;
  // Copied out before the texture is moved into the call below, which would leave nothing to ask.
  const Size size = texture->getContentSize();
  return create(std::move(texture), Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize) {
  if (!texture) return nullptr;
  return RefPtr<SpriteFrame>(
      new SpriteFrame(std::move(texture), rect, rotated, offset, originalSize));
}

// With an original height of 100, a trimmed height of 60 and an offset of 5, y is (100 − 60) / 2 +
// 5 = 25. Without trimming or offset the result is the whole picture at (0, 0).
Rect SpriteFrame::getTrimmedRectInOriginal() const {
  // The offset moves the trimmed picture's centre away from the centre of
  // the untrimmed one.
  const float x = (originalSize_.width - rect_.size.width) / 2.0f + offset_.x;
  const float y = (originalSize_.height - rect_.size.height) / 2.0f + offset_.y;
  return Rect(x, y, rect_.size.width, rect_.size.height);
}

}  // namespace engine

/*
 * Funnels the picture sources (a file, a texture, a frame or a cached name) into setSpriteFrame,
 * which stores the frame and sizes the node from it. Drawing then turns the frame and the current
 * content size into a quad for the draw list.
 */
#include "engine/graphics/sprite.h"

#include <utility>

#include "engine/core/shown_area.h"
#include "engine/graphics/frame_quad.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"

namespace engine {

Sprite::Sprite() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

RefPtr<Sprite> Sprite::create() {
  return createInitialized<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
  RefPtr<Texture2D> texture = TextureCache::getInstance()->addImage(imageFile);
  // A failed load gives no sprite at all, whereas an unknown frame name gives an empty one.
  if (!texture) return nullptr;
  return createWithTexture(std::move(texture));
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture) {
  return createWithSpriteFrame(SpriteFrame::create(std::move(texture)));
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
  RefPtr<Sprite> sprite = create();
  if (sprite) sprite->setSpriteFrame(std::move(frame));
  return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
  frame_ = std::move(frame);
  // A null frame leaves the content size as it was.
  if (frame_) setContentSize(frame_->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
  setSpriteFrame(RefPtr<SpriteFrame>(SpriteFrameCache::getInstance()->getSpriteFrameByName(name)));
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  if (!frame_ || opacity_ == 0) return;
  // The content size is part of the kept quad's key, so a resize takes effect at the next draw
  // without any invalidation call.
  const auto& quad = quad_.of(*frame_, Rect(Vec2::ZERO, getContentSize()));
  if (!quad) return;
  const std::optional<Rect> shown = shownArea();
  list.addQuadIfShown(shown ? &*shown : nullptr, frame_->getTexture(), nodeToWorld, quad->local,
                      quad->uv, getDisplayedColor4B());
}

}  // namespace engine

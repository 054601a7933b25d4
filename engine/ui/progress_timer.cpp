/*
 * Shows part of a sprite's picture as a bar. Percentage, midpoint and change rate give one span
 * per axis, the two spans make a rectangle in local points, and draw turns it into a quad with the
 * sprite's texture and colour. The rectangle is cached, so code that changes one of its inputs
 * must clear visibleKept_.
 */
#include "engine/ui/progress_timer.h"

#include <algorithm>

#include "engine/core/draw_list.h"
#include "engine/core/shown_area.h"
#include "engine/graphics/frame_quad.h"

namespace engine {
namespace {

float clamp01(float value) {
  // NaN becomes 0: a broken percentage shows an empty bar, not garbage.
  if (!(value > 0.0f)) return 0.0f;
  return std::min(value, 1.0f);
}

// The visible interval [low, high] of one axis, as fractions.
std::pair<float, float> visibleSpan(float midpoint, float rate, float progress) {
  // With midpoint 0, rate 1 and progress 0.25 the extent is 0.25: the span starts as -0.125 to
  // 0.125 and is shifted, not cut, to 0 to 0.25.
  const float extent = (1.0f - rate) + rate * progress;
  float low = midpoint - extent / 2.0f;
  float high = midpoint + extent / 2.0f;
  if (low < 0.0f) {
    high -= low;
    low = 0.0f;
  }
  if (high > 1.0f) {
    low -= high - 1.0f;
    high = 1.0f;
  }
  // The extent is at most 1, so only rounding can leave low below 0 here.
  return {std::max(low, 0.0f), high};
}

}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite) {
  if (!sprite) return nullptr;
  RefPtr<ProgressTimer> timer(new ProgressTimer);
  timer->setSprite(std::move(sprite));
  return timer;
}

void ProgressTimer::setSprite(RefPtr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // The size is taken once, here; a null sprite leaves the old size, and draw then adds nothing.
  if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setContentSize(const Size& size) {
  Node::setContentSize(size);
  visibleKept_ = false;
}

Rect ProgressTimer::getVisibleRect() const {
  if (visibleKept_) return visible_;
  const float progress = clamp01(percentage_ / 100.0f);
  const float midX = std::clamp(midpoint_.x, 0.0f, 1.0f);
  const float midY = std::clamp(midpoint_.y, 0.0f, 1.0f);
  const auto [x0, x1] = visibleSpan(midX, clamp01(barChangeRate_.x), progress);
  const auto [y0, y1] = visibleSpan(midY, clamp01(barChangeRate_.y), progress);
  const Size size = getContentSize();
  visible_ =
      Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
  visibleKept_ = true;
  return visible_;
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  if (!sprite_ || !sprite_->getSpriteFrame() || sprite_->getOpacity() == 0) return;
  const auto& visible =
      quad_.of(*sprite_->getSpriteFrame(), Rect(Vec2::ZERO, getContentSize()), getVisibleRect());
  if (!visible) return;
  const std::optional<Rect> shown = shownArea();
  list.addQuadIfShown(shown ? &*shown : nullptr, sprite_->getTexture(), nodeToWorld, visible->local,
                      visible->uv, sprite_->getDisplayedColor4B());
}

}  // namespace engine

#pragma once

#include "engine/core/node.h"
#include "engine/graphics/kept_frame_quad.h"
#include "engine/graphics/sprite.h"

namespace engine {

/// A bar that shows part of a sprite's picture: the blood and mana bars.
///
/// The visible part is a rectangle of the sprite's content, as fractions of
/// its size: along each axis its extent is (1 − rate) + rate × p, with
/// p = percentage / 100 clamped to 0..1 and `rate` the bar change rate
/// (0: that axis always shows whole; 1: it follows the percentage), and it
/// grows out of the midpoint, pushed back inside 0..1 when it would leave it.
/// So midpoint (0, y) with rate (1, 0) fills from the left edge, midpoint
/// (1, y) from the right, midpoint (0.5, y) from the centre outwards.
///
/// Content size = the sprite's content size, anchor (0.5, 0.5). The sprite is
/// not a child: only its frame, colour and opacity are used.
class ProgressTimer : public Node {
 public:
  /// How the bar grows; only the bar form exists.
  enum class Type { BAR };

  /// A bar over `sprite`, at 0 %, midpoint (0.5, 0.5), change rate (1, 1).
  /// Null when `sprite` is null.
  static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  /// Where the bar grows from, fractions of the content size.
  void setMidpoint(const Vec2& midpoint) {
    midpoint_ = midpoint;
    visibleKept_ = false;
  }
  const Vec2& getMidpoint() const { return midpoint_; }
  /// How much each axis follows the percentage (each clamped to 0..1 when drawn).
  void setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = rate;
    visibleKept_ = false;
  }
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  /// The percentage, stored as given (outside 0..100 too); drawing clamps it.
  void setPercentage(float percentage) {
    percentage_ = percentage;
    visibleKept_ = false;
  }
  float getPercentage() const { return percentage_; }

  /// The sprite whose picture the bar shows; its content size becomes the bar's.
  void setSprite(RefPtr<Sprite> sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  /// The visible rectangle now, in the bar's local frame (points).
  Rect getVisibleRect() const;
  void setContentSize(const Size& size) override;

  /// Appends the visible part of the frame; nothing when it lies wholly
  /// outside the shown area (see shownArea()).
  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

  RefPtr<Sprite> sprite_;
  KeptFrameQuad quad_;
  Type type_ = Type::BAR;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.0f, 1.0f};
  float percentage_ = 0.0f;
  // The visible rectangle, worked out when first asked for after a change:
  // a bar drawn frame after frame at the same percentage pays for it once.
  mutable Rect visible_;
  mutable bool visibleKept_ = false;
};

}  // namespace engine

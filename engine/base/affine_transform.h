#pragma once

#include "engine/base/rect.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"

namespace engine {

/// A 2D affine transform in single precision, mapping (x, y) to
/// (a·x + c·y + tx, b·x + d·y + ty). Angles are radians, counter-clockwise
/// positive (y up); Node turns its clockwise degrees into this.
struct AffineTransform {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform makeTranslation(float x, float y) {
    return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
  }
  static constexpr AffineTransform makeScale(float sx, float sy) {
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
  }
  /// Rotation by `radians`, counter-clockwise positive.
  static AffineTransform makeRotation(float radians);

  /// The transform that applies `first`, then `second`. Inline: every node
  /// drawn takes one.
  static constexpr AffineTransform concat(const AffineTransform& first,
                                          const AffineTransform& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
  }

  /// This transform preceded by a translation: p ↦ this(p + (x, y)).
  AffineTransform translated(float x, float y) const {
    return concat(makeTranslation(x, y), *this);
  }
  /// This transform preceded by a scale: p ↦ this(sx·p.x, sy·p.y).
  AffineTransform scaled(float sx, float sy) const { return concat(makeScale(sx, sy), *this); }
  /// This transform preceded by a rotation of `radians` (counter-clockwise).
  AffineTransform rotated(float radians) const { return concat(makeRotation(radians), *this); }
  /// The inverse; a singular transform (a zero scale) has none and gives the identity.
  AffineTransform inverted() const;

  /// The image of point `p`.
  constexpr Vec2 apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  /// The image of a vector of size `s` (no translation).
  constexpr Size applyToSize(const Size& s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
  }
  /// The axis-aligned bounding box of the image of `r`.
  Rect applyToRect(const Rect& r) const;

  constexpr bool isIdentity() const { return *this == AffineTransform{}; }
  constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine

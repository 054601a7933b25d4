#pragma once

#include <algorithm>

#include "engine/base/size.h"
#include "engine/base/vec2.h"

namespace engine {

/// An axis-aligned rectangle: its lower-left corner `origin` and its `size`
/// (y up). A rectangle with a negative size is empty of points.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height / 2.0f; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  /// Whether `p` lies inside or on an edge.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  /// Whether the two rectangles share at least one point (touching edges count).
  constexpr bool intersectsRect(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
  }
  /// The smallest rectangle that holds both.
  constexpr Rect unionWithRect(const Rect& o) const {
    const float minX = std::min(getMinX(), o.getMinX());
    const float minY = std::min(getMinY(), o.getMinY());
    const float maxX = std::max(getMaxX(), o.getMaxX());
    const float maxY = std::max(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
  }
  constexpr bool operator==(const Rect&) const = default;

  static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine

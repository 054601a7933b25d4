#include "engine/base/affine_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::makeRotation(float radians) {
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

AffineTransform AffineTransform::inverted() const {
  const float det = a * d - b * c;
  // A node scaled to zero collapses the plane onto a line; there is no point
  // to map back to, and NaNs would spread through every conversion after.
  if (det == 0.0f || !std::isfinite(det)) return identity();
  const float inv = 1.0f / det;
  // The translation undoes the move in the inverted axes: scale 2 with tx = 6 gives a = 0.5 and tx
  // = -3, so 10 maps back to 2.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// All four corners count, since rotation can make any of them the extreme and a negative scale
// swaps minimum and maximum.
Rect AffineTransform::applyToRect(const Rect& r) const {
  const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                           apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine

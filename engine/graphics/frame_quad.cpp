/*
 * Turns a sprite frame into one textured rectangle in a node's own coordinates, and cuts such a
 * rectangle down to a clip. Positions run y up while texture pixels run y down, so the flip is
 * made by choosing which pixel edge goes to which corner. The corners of a QuadUv are listed lower
 * left, lower right, upper left, upper right throughout. A frame's rotation ends up in its texture
 * coordinates alone, so clipping needs no case for it.
 */
#include "engine/graphics/frame_quad.h"

#include <algorithm>

namespace engine {
namespace {

// The texture coordinate at fractions (s, t) across the quad (0, 0 lower
// left). The mapping is affine for upright and rotated frames alike, so
// interpolating from three corners is exact.
Vec2 uvAt(const QuadUv& uv, float s, float t) {
  return uv.bottomLeft + (uv.bottomRight - uv.bottomLeft) * s + (uv.topLeft - uv.bottomLeft) * t;
}

}  // namespace

QuadUv uvOfPixelRect(const Rect& pixels, const Size& textureSize) {
  const float left = pixels.getMinX() / textureSize.width;
  const float right = pixels.getMaxX() / textureSize.width;
  const float top = pixels.getMinY() / textureSize.height;
  const float bottom = pixels.getMaxY() / textureSize.height;
  return QuadUv{{left, bottom}, {right, bottom}, {left, top}, {right, top}};
}

std::optional<FrameQuad> frameQuad(const SpriteFrame& frame, const Rect& bounds) {
  const Size original = frame.getOriginalSize();
  const Rect& pixels = frame.getRect();
  const Texture2D* texture = frame.getTexture();
  // The original size is a divisor just below, and the texture is dereferenced for its size, so
  // both are checked first.
  if (original.width <= 0.0f || original.height <= 0.0f || pixels.size.width <= 0.0f ||
      pixels.size.height <= 0.0f || texture == nullptr) {
    return std::nullopt;
  }
  // Points of the untrimmed picture to units of `bounds`. An original width of 100 shown 200 wide
  // gives sx = 2, so a trimmed part at x 10 and 50 wide lands at x 20, 100 wide.
  const float sx = bounds.size.width / original.width;
  const float sy = bounds.size.height / original.height;
  const Rect trimmed = frame.getTrimmedRectInOriginal();
  const Rect local(bounds.getMinX() + trimmed.getMinX() * sx,
                   bounds.getMinY() + trimmed.getMinY() * sy, trimmed.size.width * sx,
                   trimmed.size.height * sy);

  const Size textureSize = texture->getContentSize();
  if (!frame.isRotated()) return FrameQuad{local, uvOfPixelRect(pixels, textureSize)};

  // Stored a quarter turn clockwise: the region is height × width pixels, and
  // the upright picture's lower-left corner sits at the region's top left.
  const float w = pixels.size.width;
  const float h = pixels.size.height;
  const float x = pixels.getMinX();
  const float y = pixels.getMinY();
  const auto uv = [&](float px, float py) {
    return Vec2(px / textureSize.width, py / textureSize.height);
  };
  // Moving right in the upright picture moves down the texture, and moving up moves right. For w =
  // 30, h = 20 at pixel (100, 50), the lower left is (100, 50), the lower right (100, 80), the
  // upper left (120, 50) and the upper right (120, 80).
  return FrameQuad{local, QuadUv{uv(x, y), uv(x, y + w), uv(x + h, y), uv(x + h, y + w)}};
}

std::optional<FrameQuad> clipFrameQuad(const FrameQuad& quad, const Rect& clip) {
  const Rect& r = quad.local;
  const float minX = std::max(r.getMinX(), clip.getMinX());
  const float maxX = std::min(r.getMaxX(), clip.getMaxX());
  const float minY = std::max(r.getMinY(), clip.getMinY());
  const float maxY = std::min(r.getMaxY(), clip.getMaxY());
  // Rectangles that merely touch share no area and count as nothing left. The size checks also
  // protect the divisions below.
  if (maxX <= minX || maxY <= minY || r.size.width <= 0.0f || r.size.height <= 0.0f) {
    return std::nullopt;
  }
  // Fractions of the uncut quad that the kept part spans. A quad from x 10 to 50 clipped at x 20
  // keeps s from 0.25 to 1.
  const float s0 = (minX - r.getMinX()) / r.size.width;
  const float s1 = (maxX - r.getMinX()) / r.size.width;
  const float t0 = (minY - r.getMinY()) / r.size.height;
  const float t1 = (maxY - r.getMinY()) / r.size.height;
  return FrameQuad{Rect(minX, minY, maxX - minX, maxY - minY),
                   QuadUv{uvAt(quad.uv, s0, t0), uvAt(quad.uv, s1, t0), uvAt(quad.uv, s0, t1),
                          uvAt(quad.uv, s1, t1)}};
}

}  // namespace engine

/*
 * Serves quads from a one-entry store. Both public overloads compare the request with the key kept
 * from the last computation and, on a mismatch, rewrite key and quad together. The absence of a
 * clip is part of the key, so alternating clipped and unclipped requests on one object recomputes
 * every time.
 */
#include "engine/graphics/kept_frame_quad.h"

#include "engine/graphics/texture2d.h"

namespace engine {
namespace {

bool sameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

Size textureSizeOf(const SpriteFrame& frame) {
  const Texture2D* texture = frame.getTexture();
  return texture ? texture->getContentSize() : Size();
}

}  // namespace

// The frame is compared by address, which suffices because its fields have no setters. Its texture
// can change size in place through updateImage, hence the separate size check.
bool KeptFrameQuad::keeps(const SpriteFrame& frame, const Rect& bounds,
                          const std::optional<Rect>& clip) const {
  if (frame_.get() != &frame || !sameRect(bounds_, bounds) || clip_.has_value() != clip.has_value())
    return false;
  if (clip && !sameRect(*clip_, *clip)) return false;
  const Size size = textureSizeOf(frame);
  return size.width == textureSize_.width && size.height == textureSize_.height;
}

void KeptFrameQuad::remember(SpriteFrame& frame, const Rect& bounds,
                             const std::optional<Rect>& clip) {
  if (frame_.get() != &frame) frame_ = RefPtr<SpriteFrame>(&frame);
  bounds_ = bounds;
  clip_ = clip;
  textureSize_ = textureSizeOf(frame);
  quad_ = frameQuad(frame, bounds);
  // An empty result is stored like any other, so a frame that yields no quad is not worked out
  // again.
  if (quad_ && clip) quad_ = clipFrameQuad(*quad_, *clip);
}

const std::optional<FrameQuad>& KeptFrameQuad::of(SpriteFrame& frame, const Rect& bounds,
                                                  const Rect& clip) {
  if (!keeps(frame, bounds, clip)) remember(frame, bounds, clip);
  return quad_;
}

const std::optional<FrameQuad>& KeptFrameQuad::of(SpriteFrame& frame, const Rect& bounds) {
  if (!keeps(frame, bounds, std::nullopt)) remember(frame, bounds, std::nullopt);
  return quad_;
}

}  // namespace engine

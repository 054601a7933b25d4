#pragma once

#include <optional>

#include "engine/base/geometry.h"
#include "engine/core/draw_list.h"
#include "engine/graphics/sprite_frame.h"

namespace engine {

/// A rectangle of a node's local frame and the texture coordinates of its
/// corners: one textured quad, ready for DrawList::addQuad.
struct FrameQuad {
  Rect local;
  QuadUv uv;
};

/// The quad that shows `frame` with its untrimmed picture stretched over
/// `bounds` (a rectangle of the node's frame, usually (0, 0, content size)):
/// the trimmed picture lands where the trim offset puts it, and a rotated
/// frame is turned upright through its texture coordinates. Null when the
/// frame or its quad is empty.
std::optional<FrameQuad> frameQuad(const SpriteFrame& frame, const Rect& bounds);

/// The part of `quad` inside `clip` (same frame), with texture coordinates
/// interpolated to match, or null when nothing is left.
std::optional<FrameQuad> clipFrameQuad(const FrameQuad& quad, const Rect& clip);

/// Texture coordinates of the texture-pixel rectangle `pixels` (origin top
/// left, y down) of a texture of `textureSize` pixels, drawn upright.
QuadUv uvOfPixelRect(const Rect& pixels, const Size& textureSize);

}  // namespace engine

#pragma once

#include <optional>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/graphics/frame_quad.h"
#include "engine/graphics/sprite_frame.h"

namespace engine {

/// The quad of a sprite frame over given bounds, clipped to a rectangle,
/// worked out again only when the frame, the bounds, the clip or the size of
/// the frame's texture change: a node drawn frame after frame with the same
/// picture pays for it once. The frame is held while it is the key, so a new
/// frame at a freed one's address is never taken for it.
class KeptFrameQuad {
 public:
  /// What clipFrameQuad(frameQuad(frame, bounds), clip) gives; null when it
  /// gives nothing.
  const std::optional<FrameQuad>& of(SpriteFrame& frame, const Rect& bounds, const Rect& clip);
  /// The same without clipping.
  const std::optional<FrameQuad>& of(SpriteFrame& frame, const Rect& bounds);

 private:
  bool keeps(const SpriteFrame& frame, const Rect& bounds, const std::optional<Rect>& clip) const;
  void remember(SpriteFrame& frame, const Rect& bounds, const std::optional<Rect>& clip);

  RefPtr<SpriteFrame> frame_;
  Rect bounds_;
  std::optional<Rect> clip_;
  Size textureSize_;
  std::optional<FrameQuad> quad_;
};

}  // namespace engine

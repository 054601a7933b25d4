#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/graphics/texture2d.h"

namespace engine {

/// One picture cut from a texture: the frame of a sprite sheet, or a whole
/// texture. Holds its texture, so the texture lives at least as long as any
/// frame cut from it.
class SpriteFrame : public Ref {
 public:
  /// A frame showing the whole of `texture` (null when the texture is null).
  static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture);
  /// A frame of `texture`: `rect` in texture pixels (origin at the top left
  /// corner, y down; width and height are the upright size), `rotated` when
  /// the picture is stored a quarter turn clockwise (it then covers
  /// rect.height × rect.width pixels), `offset` the trim offset (points, y up:
  /// the trimmed picture's centre minus the untrimmed picture's centre), and
  /// `originalSize` the untrimmed size in points. Null when the texture is null.
  static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rect, bool rotated,
                                    const Vec2& offset, const Size& originalSize);

  SpriteFrame(const SpriteFrame&) = delete;
  SpriteFrame& operator=(const SpriteFrame&) = delete;

  /// The texture (never null).
  Texture2D* getTexture() const { return texture_.get(); }
  /// The picture's place in the texture, pixels, top-left origin, upright size.
  const Rect& getRect() const { return rect_; }
  /// Whether the picture is stored turned a quarter turn clockwise.
  bool isRotated() const { return rotated_; }
  /// Trim offset in points, y up.
  const Vec2& getOffset() const { return offset_; }
  /// The untrimmed size in points: the content size of a sprite showing it.
  const Size& getOriginalSize() const { return originalSize_; }

  /// Where the trimmed picture lies within the untrimmed one, in points,
  /// lower-left origin: the rectangle a sprite of the original size fills.
  Rect getTrimmedRectInOriginal() const;

 private:
  SpriteFrame(RefPtr<Texture2D> texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize)
      : texture_(std::move(texture)),
        rect_(rect),
        rotated_(rotated),
        offset_(offset),
        originalSize_(originalSize) {}

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine

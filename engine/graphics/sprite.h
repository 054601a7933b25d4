#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/core/node.h"
#include "engine/graphics/kept_frame_quad.h"
#include "engine/graphics/sprite_frame.h"

namespace engine {

/// A node that shows one sprite frame (or nothing). Anchor (0.5, 0.5); the
/// content size is the frame's untrimmed size, taken each time a frame is
/// set; a content size set afterwards stretches the picture over it. A
/// horizontal scale of −1 mirrors it (that is the node transform). The
/// sprite holds its frame, and so the frame's texture.
class Sprite : public Node {
 public:
  /// A sprite with no frame: it shows nothing until one is set.
  static RefPtr<Sprite> create();
  /// A sprite of the whole picture file `imageFile` (through the texture
  /// cache), or null when the file is missing or broken (said on stderr).
  static RefPtr<Sprite> create(const std::string& imageFile);
  /// A sprite of the whole of `texture` (shows nothing for null).
  static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> texture);
  /// A sprite of `frame` (shows nothing for null).
  static RefPtr<Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame);
  /// A sprite of the cached frame `name`. A missing name gives a valid sprite
  /// that shows nothing (and one line on stderr, once per name).
  static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

  Sprite();

  /// Shows `frame` (null: nothing) and takes its untrimmed size as content size.
  void setSpriteFrame(RefPtr<SpriteFrame> frame);
  void setSpriteFrame(std::nullptr_t) { setSpriteFrame(RefPtr<SpriteFrame>()); }
  /// Shows the cached frame `name`; a missing name shows nothing (see
  /// createWithSpriteFrameName) and leaves the content size as it was.
  void setSpriteFrame(const std::string& name);
  /// The frame shown, or null. Non-owning.
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  /// The texture shown, or null. Non-owning.
  Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

  /// Tint that multiplies the picture. Default white (no change).
  void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  /// 0 (transparent) to 255 (opaque). Default 255.
  void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }
  /// Colour and opacity as the colour the vertices carry.
  Color4B getDisplayedColor4B() const { return {color_.r, color_.g, color_.b, opacity_}; }

  /// Appends the frame's quad, trim offset and rotation handled; nothing when
  /// the quad lies wholly outside the shown area (see shownArea()).
  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  RefPtr<SpriteFrame> frame_;
  KeptFrameQuad quad_;
  Color3B color_ = kWhite3B;
  std::uint8_t opacity_ = 255;
};

}  // namespace engine

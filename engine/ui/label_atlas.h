#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/color.h"
#include "engine/core/node.h"
#include "engine/graphics/texture2d.h"

namespace engine {

/// A line of text drawn from a character map: a picture holding glyphs of
/// one size side by side, left to right, in rows from the top, wrapping as
/// the picture's width allows. The first glyph is `startChar`; the others
/// follow in character-code order (byte values). Characters before the
/// first glyph or beyond the last one take their place but draw nothing.
/// Content size = number of characters × item width by item height; anchor
/// (0, 0). Sizes are pixels of the map, one pixel per point.
class LabelAtlas : public Node {
 public:
  /// A label showing `text` from the map `charMapFile` (an image file,
  /// through the texture cache) with glyphs of `itemWidth` × `itemHeight`
  /// pixels, the first being `startChar`. Null, with a line on stderr, when
  /// the map cannot be loaded; null for glyph sizes below 1.
  static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, int startChar);
  /// The same over a texture already loaded (null gives null).
  static RefPtr<LabelAtlas> createWithTexture(const std::string& text, RefPtr<Texture2D> charMap,
                                              int itemWidth, int itemHeight, int startChar);

  /// Changes the text; the content size follows.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  /// Where the glyph of `character` lies in the map, in pixels (origin top
  /// left), or null when the map holds no glyph for it.
  std::optional<Rect> glyphRect(unsigned char character) const;
  /// Glyphs the map holds: columns × rows that fit the picture.
  int getGlyphCount() const { return columns_ * rows_; }
  Texture2D* getTexture() const { return texture_.get(); }

  /// Tint and opacity of the glyphs. Default white, 255.
  void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }

  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  LabelAtlas() = default;

  RefPtr<Texture2D> texture_;
  std::string text_;
  int itemWidth_ = 0;
  int itemHeight_ = 0;
  int startChar_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  Color3B color_ = kWhite3B;
  std::uint8_t opacity_ = 255;
};

}  // namespace engine

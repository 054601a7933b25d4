/*
 * Draws a string as a row of equal cells cut from one texture. Creation works out how many whole
 * cells the texture holds, glyphRect maps a byte to one of them, and draw adds a quad for each
 * byte that has a cell.
 */
#include "engine/ui/label_atlas.h"

#include "engine/core/draw_list.h"
#include "engine/graphics/frame_quad.h"
#include "engine/graphics/texture_cache.h"

namespace engine {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                      int itemWidth, int itemHeight, int startChar) {
  // The texture cache reports a map it cannot load.
  return createWithTexture(text, TextureCache::getInstance()->addImage(charMapFile), itemWidth,
                           itemHeight, startChar);
}

RefPtr<LabelAtlas> LabelAtlas::createWithTexture(const std::string& text, RefPtr<Texture2D> charMap,
                                                 int itemWidth, int itemHeight, int startChar) {
  // Sizes below 1 are refused before the divisions below, where a zero would be a division by
  // zero.
  if (!charMap || itemWidth < 1 || itemHeight < 1) return nullptr;
  RefPtr<LabelAtlas> label(new LabelAtlas);
  // Integer division drops a partial cell at the edge: a map 100 pixels wide with 16-pixel glyphs
  // has 6 columns, and its last 4 pixels go unused.
  label->columns_ = charMap->getPixelsWide() / itemWidth;
  label->rows_ = charMap->getPixelsHigh() / itemHeight;
  label->texture_ = std::move(charMap);
  label->itemWidth_ = itemWidth;
  label->itemHeight_ = itemHeight;
  label->startChar_ = startChar;
  // Must follow the item sizes, because setString multiplies by them; any earlier and the content
  // size would be 0 by 0.
  label->setString(text);
  return label;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  setContentSize(Size(static_cast<float>(text_.size()) * static_cast<float>(itemWidth_),
                      static_cast<float>(itemHeight_)));
}

std::optional<Rect> LabelAtlas::glyphRect(unsigned char character) const {
  // With startChar 48 and 10 columns of 16 × 20 cells, 'A' (65) has index 17, so column 7 and row
  // 1, and its rectangle starts at (112, 20).
  const int index = static_cast<int>(character) - startChar_;
  // This also protects the modulo below: a map narrower than one glyph has 0 columns, so the glyph
  // count is 0 and every index returns here.
  if (index < 0 || index >= getGlyphCount()) return std::nullopt;
  const int column = index % columns_;
  const int row = index / columns_;
  return Rect(static_cast<float>(column * itemWidth_), static_cast<float>(row * itemHeight_),
              static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
}

void LabelAtlas::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  if (!texture_ || opacity_ == 0) return;
  const Size textureSize = texture_->getContentSize();
  const Color4B color{color_.r, color_.g, color_.b, opacity_};
  const auto width = static_cast<float>(itemWidth_);
  const auto height = static_cast<float>(itemHeight_);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // The cast keeps bytes above 127 from becoming negative where char is signed. Cells are
    // counted per byte, so a multi-byte UTF-8 character takes several.
    const auto glyph = glyphRect(static_cast<unsigned char>(text_[i]));
    if (!glyph) continue;
    list.addQuad(texture_.get(), nodeToWorld,
                 Rect(static_cast<float>(i) * width, 0.0f, width, height),
                 uvOfPixelRect(*glyph, textureSize), color);
  }
}

}  // namespace engine

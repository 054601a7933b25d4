/*
 * Wraps a LabelAtlas in a widget and keeps the widget's size and scale in step with the text.
 * Changing the map, the text or the width limit ends in fitToLabel, which copies the label's size
 * and, under a limit, sets the scale.
 */
#include "engine/ui/text_atlas.h"

namespace engine::ui {

RefPtr<TextAtlas> TextAtlas::create() {
  return createInitialized<TextAtlas>();
}

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile,
                                    int itemWidth, int itemHeight, const std::string& startChar) {
  RefPtr<TextAtlas> atlas = create();
  if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
  return atlas;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
  text_ = text;
  if (label_) removeChild(label_.get(), true);
  const int first = startChar.empty() ? ' ' : static_cast<unsigned char>(startChar.front());
  label_ = charMapFile.empty()
               ? nullptr
               : LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, first);
  if (label_) {
    label_->setAnchorPoint(Vec2::ZERO);
    label_->setPosition(Vec2::ZERO);
    addChild(label_);
  }
  fitToLabel();
}

void TextAtlas::setString(const std::string& text) {
  text_ = text;
  if (label_) label_->setString(text);
  fitToLabel();
}

void TextAtlas::setMaxWidth(float points) {
  if (maxWidth_ <= 0) {
    // Captured only while no limit is active, since under one the current scale may already be
    // shrunk.
    fullScaleX_ = getScaleX();
    fullScaleY_ = getScaleY();
  }
  maxWidth_ = points > 0 ? points : 0;
  // Restored here because fitToLabel returns early without a limit.
  if (maxWidth_ == 0) setScale(fullScaleX_, fullScaleY_);
  fitToLabel();
}

void TextAtlas::fitToLabel() {
  if (label_) setContentSize(label_->getContentSize());
  if (maxWidth_ <= 0) return;
  // Measured at full scale, so shrinking never accumulates: with full scale 1 and limit 100, width
  // 200 gives 0.5, and a later width 80 gives 1 again.
  const float width = getContentSize().width * fullScaleX_;
  const float shrink = width > maxWidth_ ? maxWidth_ / width : 1.0f;
  setScale(fullScaleX_ * shrink, fullScaleY_ * shrink);
}

}  // namespace engine::ui

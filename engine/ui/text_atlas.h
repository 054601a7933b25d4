#pragma once

#include <string>

#include "engine/ui/label_atlas.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// A widget showing a line of text from a character map, through a
/// LabelAtlas child at its lower-left corner. Its content size follows the
/// label. Until a map is set (or when it cannot be loaded) it keeps the text
/// and draws nothing. Anchor (0.5, 0.5).
class TextAtlas : public Widget {
 public:
  /// An empty text atlas with no map.
  static RefPtr<TextAtlas> create();
  /// A text atlas with its map (see setProperty).
  static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile,
                                  int itemWidth, int itemHeight, const std::string& startChar);

  /// Sets the text and the map: `charMapFile` an image file with glyphs of
  /// `itemWidth` × `itemHeight` pixels, the first being the first byte of
  /// `startChar` (" " when empty).
  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                   int itemHeight, const std::string& startChar);
  /// Changes the text.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  /// Keeps the drawn text at most `points` wide in the parent's coordinates:
  /// a text that would be wider at the scale the widget has now is drawn
  /// smaller, both axes alike, and a shorter one again at that scale. 0 (the
  /// default) turns the limit off. The text itself is never cut.
  void setMaxWidth(float points);
  float getMaxWidth() const { return maxWidth_; }
  /// The label drawing the text, or null without a map. Non-owning.
  LabelAtlas* getLabel() const { return label_.get(); }

 private:
  void fitToLabel();

  std::string text_;
  RefPtr<LabelAtlas> label_;
  float maxWidth_ = 0;
  // The scale the widget had when the limit was set: the most it is drawn at.
  float fullScaleX_ = 1;
  float fullScaleY_ = 1;
};

}  // namespace engine::ui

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
  /// The label drawing the text, or null without a map. Non-owning.
  LabelAtlas* getLabel() const { return label_.get(); }

 private:
  void fitToLabel();

  std::string text_;
  RefPtr<LabelAtlas> label_;
};

}  // namespace engine::ui

#pragma once

#include "engine/resources/image.h"

namespace assetgen {

/// Glyph cell of the number fonts, pixels. The coin-drop font "ui/shuzi02.png" runs from '0' to
/// 'x' (the drop's label names its glyphs from '0'); the counter font "ui/shuzi03.png" of the
/// layouts' numeric labels runs from '-', so that a negative count shows its sign.
inline constexpr int kNumberGlyphWidth = 32;
inline constexpr int kNumberGlyphHeight = 33;
inline constexpr char kNumberFirstChar = '0';
inline constexpr char kCounterFirstChar = '-';
inline constexpr char kNumberLastChar = 'x';

/// Glyph cell of the caption font, pixels; glyphs run over printable ASCII from ' '.
inline constexpr int kCaptionGlyphWidth = 18;
inline constexpr int kCaptionGlyphHeight = 30;
inline constexpr char kCaptionFirstChar = ' ';
inline constexpr char kCaptionLastChar = '~';

/// A number font of glyphs from `first` to kNumberLastChar: golden digits with a dark rim in one
/// row of cells, the characters between '9' and 'x' as plain letters, and the cell of 'x' left
/// empty (the coin drop's sign picture stands there).
engine::Image paintNumberFont(char first);

/// The caption font: white letters with a dark rim, one row of cells.
engine::Image paintCaptionFont();

}  // namespace assetgen

#pragma once

#include "engine/resources/image.h"

namespace assetgen {

/// Glyph cell of the number font "ui/shuzi02.png", pixels; glyphs run from '-' to 'x', so that a
/// negative count shows its sign.
inline constexpr int kNumberGlyphWidth = 32;
inline constexpr int kNumberGlyphHeight = 33;
inline constexpr char kNumberFirstChar = '-';
inline constexpr char kNumberLastChar = 'x';

/// Glyph cell of the caption font, pixels; glyphs run over printable ASCII from ' '.
inline constexpr int kCaptionGlyphWidth = 18;
inline constexpr int kCaptionGlyphHeight = 30;
inline constexpr char kCaptionFirstChar = ' ';
inline constexpr char kCaptionLastChar = '~';

/// The number font: golden digits with a dark rim in one row of cells, 'x' drawn as a
/// multiplication sign, the characters between '9' and 'x' as plain letters.
engine::Image paintNumberFont();

/// The caption font: white letters with a dark rim, one row of cells.
engine::Image paintCaptionFont();

}  // namespace assetgen

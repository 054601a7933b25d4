/*
 * Paints bitmap fonts as a single row of equal cells, one cell for each character code in a range.
 * A character's cell index is its code minus the first code, so an undrawn character still keeps
 * its empty cell and the later ones stay in place. Both fonts share one glyph painter and differ
 * in typeface, cell size and colours.
 */
#include "tools/assetgen/char_maps.h"

#include <cmath>
#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

void glyph(cairo_t* cr, char c, double cx, double baseline, double size, const char* family,
           double maxWidth, const Rgba& top, const Rgba& bottom, const Rgba& rim, double rimWidth,
           double cellTop, double cellHeight) {
  const std::string s(1, c);
  cairo_save(cr);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  // Squeeze glyphs that would spill out of their cell.
  const double squeeze =
      ext.width + rimWidth * 2 > maxWidth ? maxWidth / (ext.width + rimWidth * 2) : 1.0;
  cairo_translate(cr, cx, baseline);
  cairo_scale(cr, squeeze, 1);
  // Centres the visible ink rather than the advance width, so narrow characters sit in the middle
  // of their cell.
  cairo_move_to(cr, -(ext.x_bearing + ext.width / 2), 0);
  cairo_text_path(cr, s.c_str());
  // The squeezed path outlives the restore, while the rim is stroked unsqueezed and keeps the same
  // width on both axes.
  cairo_restore(cr);
  setColor(cr, rim);
  cairo_set_line_width(cr, rimWidth * 2);
  cairo_stroke_preserve(cr);
  // The gradient spans the cell, not the glyph, so low and tall characters have the same colour at
  // the same height.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cellTop, 0, cellTop + cellHeight);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

engine::Image paintNumberFont(char first) {
  // From '0' (48) to 'x' (120) this makes 73 cells, 2336 pixels wide; from '-' (45) it makes 76.
  const int count = kNumberLastChar - first + 1;
  Canvas canvas(count * kNumberGlyphWidth, kNumberGlyphHeight);
  cairo_t* cr = canvas.cr();
  const Rgba rim{0.3, 0.12, 0.02, 1};
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<char>(first + i);
    const double cx = i * kNumberGlyphWidth + kNumberGlyphWidth / 2.0;
    // The coin drop's label ("x120") stands over its sign picture "x01.png",
    // which draws the multiplication sign; a glyph here would draw it twice.
    if (c == 'x') continue;
    glyph(cr, c, cx, 28, 30, "DejaVu Sans", kNumberGlyphWidth - 1, Rgba{1, 0.97, 0.6, 1},
          Rgba{1, 0.65, 0.1, 1}, rim, 2.5, 2, 28);
  }
  return canvas.toImage();
}

engine::Image paintCaptionFont() {
  const int count = kCaptionLastChar - kCaptionFirstChar + 1;
  Canvas canvas(count * kCaptionGlyphWidth, kCaptionGlyphHeight);
  cairo_t* cr = canvas.cr();
  for (int i = 1; i < count; ++i) {  // the first cell, ' ', stays empty
    const char c = static_cast<char>(kCaptionFirstChar + i);
    const double cx = i * kCaptionGlyphWidth + kCaptionGlyphWidth / 2.0;
    glyph(cr, c, cx, 22, 23, "DejaVu Sans Mono", kCaptionGlyphWidth, Rgba{1, 1, 1, 1},
          Rgba{0.95, 0.92, 0.85, 1}, Rgba{0.1, 0.07, 0.05, 1}, 2.0, 2, 24);
  }
  return canvas.toImage();
}

}  // namespace assetgen

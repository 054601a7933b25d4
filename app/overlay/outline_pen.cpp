/*
 * Turns lines, closed outlines and a few stroked letters into coloured quads. Both outline() and
 * text() reduce their work to line(), which alone adds to the draw list.
 */
#include "app/overlay/outline_pen.h"

#include <array>
#include <cstddef>

namespace overlay {
namespace {

// A letter as strokes in a box 0.6 wide and 1 high.
struct Stroke {
  float x0, y0, x1, y1;
};
struct Glyph {
  char letter;
  std::size_t count;
  // Only the first count entries are strokes; the rest are zero-filled.
  std::array<Stroke, 4> strokes;
};
constexpr float kAdvance = 0.8f;

constexpr Glyph kGlyphs[] = {
    {'A', 3, {{{0.0f, 0.0f, 0.3f, 1.0f}, {0.3f, 1.0f, 0.6f, 0.0f}, {0.1f, 0.4f, 0.5f, 0.4f}}}},
    {'O',
     4,
     {{{0.0f, 0.0f, 0.6f, 0.0f},
       {0.6f, 0.0f, 0.6f, 1.0f},
       {0.6f, 1.0f, 0.0f, 1.0f},
       {0.0f, 1.0f, 0.0f, 0.0f}}}},
    {'T', 2, {{{0.0f, 1.0f, 0.6f, 1.0f}, {0.3f, 1.0f, 0.3f, 0.0f}}}},
    {'U', 3, {{{0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.6f, 0.0f}, {0.6f, 0.0f, 0.6f, 1.0f}}}},
};

const Glyph* glyphFor(char letter) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.letter == letter) return &glyph;
  }
  return nullptr;
}

}  // namespace

void OutlinePen::line(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b) const {
  const engine::Vec2 along = b - a;
  const float length = along.length();
  // Coinciding ends have no direction, and the division below would be by zero.
  if (length <= 0.0f) return;
  // Half the width to either side, and half of it beyond each end, so that
  // the lines of an outline meet without a notch at the corners.
  const engine::Vec2 unit = along * (1.0f / length);
  // The direction turned a quarter left. With width 2, a line from (0,0) to (10,0) has side (0,1)
  // and covers x from -1 to 11 and y from -1 to 1.
  const engine::Vec2 side = engine::Vec2(-unit.y, unit.x) * (width / 2);
  const engine::Vec2 from = a - unit * (width / 2);
  const engine::Vec2 to = b + unit * (width / 2);
  const auto vertex = [this](engine::Vec2 p) {
    return engine::DrawVertex{p.x, p.y, 0.0f, 0.0f, color.r, color.g, color.b, color.a};
  };
  list.addQuad(nullptr, vertex(from - side), vertex(to - side), vertex(from + side),
               vertex(to + side));
}

void OutlinePen::outline(engine::DrawList& list, std::span<const engine::Vec2> points) const {
  if (points.size() < 2) return;
  // The modulo joins the last point back to the first.
  for (std::size_t i = 0; i < points.size(); ++i)
    line(list, points[i], points[(i + 1) % points.size()]);
}

void OutlinePen::text(engine::DrawList& list, std::string_view text, engine::Vec2 origin,
                      float height) const {
  engine::Vec2 at = origin;
  for (const char letter : text) {
    if (const Glyph* glyph = glyphFor(letter)) {
      for (std::size_t i = 0; i < glyph->count; ++i) {
        const Stroke& s = glyph->strokes[i];
        line(list, at + engine::Vec2(s.x0, s.y0) * height, at + engine::Vec2(s.x1, s.y1) * height);
      }
    }
    // Unknown characters advance too, which makes the gap. At height 22 letters start 17.6 apart:
    // 13.2 of glyph and 4.4 of space.
    at.x += kAdvance * height;
  }
}

}  // namespace overlay

/*
 * Paints the interface pictures as cairo vector drawings and hands each back as an image. A frame
 * name is looked up in a table of closures, and the closure found calls a shared builder with its
 * size, colour and pressed state. A builder makes its own Canvas, paints from back to front, lets
 * an icon function draw over the face if it has one, and converts the canvas at the end. Map
 * previews skip the table and are composed from the foe pictures passed in. Between calls nothing
 * is kept but constant colours and the table; within a drawing, cairo's current path is the state
 * to watch, since some helpers leave it set for the next step and others consume it.
 */
#include "tools/assetgen/ui_art.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "game/shell/asset_manifest.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

// Rim and outline colour shared by the buttons, icons and the joystick knob; channels run from 0
// to 1.
const Rgba kInk{0.12, 0.08, 0.06, 1};
const Rgba kGold{1.0, 0.82, 0.3, 1};

// Fills the current path with a vertical blend from y0 to y1 and keeps the path, so that the
// caller can stroke a rim along the same shape. A caller that wants no rim must clear the path
// before it adds another shape, as bar() does.
void gradientFill(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // cairo_set_source took its own reference, so this gives up just the one held here.
  cairo_pattern_destroy(g);
}

using Icon = std::function<void(cairo_t*, double cx, double cy, double size)>;

// A rounded button: a coloured face with a highlight, a dark rim and an optional label
// or icon. Pressed buttons sit lower and darker.
engine::Image button(int w, int h, const Rgba& color, const std::string& label, bool pressed,
                     const Icon& icon = nullptr, double radius = -1) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // A negative radius asks for the default, 0.3 of the height: 16.8 for a button 56 high.
  const double r = radius < 0 ? h * 0.3 : radius;
  // Three pixels is exactly the offset between face and lip. At height 56 the lip spans y 5 to 54
  // and the face 2 to 51; pressed, the face spans 5 to 54 and hides the lip, which makes the
  // button look pushed in. Change this together with the two path offsets below.
  const double drop = pressed ? 3 : 0;
  const Rgba face = pressed ? color.shade(-0.2) : color;
  // Shadow lip.
  roundedRectPath(cr, 2, 5, w - 4, h - 7, r);
  setColor(cr, color.shade(-0.55));
  cairo_fill(cr);
  roundedRectPath(cr, 2, 2 + drop, w - 4, h - 7, r);
  gradientFill(cr, 2 + drop, h - 5 + drop, face.shade(0.3), face.shade(-0.15));
  // The path of the face is still current after gradientFill, so this stroke rims it. Half of the
  // 2.5 line falls outside the shape, which the 2 pixel margin at the sides leaves room for.
  setColor(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  roundedRectPath(cr, 7, 5 + drop, w - 14, (h - 7) * 0.38, r * 0.7);
  setColor(cr, Rgba{1, 1, 1, pressed ? 0.12 : 0.28});
  cairo_fill(cr);
  // The middle of the face, not of the canvas: at height 56 this gives 25.5 + 1 = 26.5, halfway
  // between 2 and 51. Adding drop moves icon and label along with the pressed face.
  const double cy = (h - 5) / 2.0 + drop + 1;
  if (icon) icon(cr, w / 2.0, cy, std::min(w, h) * 0.6);
  if (!label.empty()) {
    // Starts at 0.42 of the height and shrinks by one until the text leaves 11 pixels free on each
    // side. The loop also ends at the first size not above 8, whether or not the label fits by
    // then, so it finishes for a label of any length.
    double size = h * 0.42;
    while (size > 8 && textWidth(cr, label, size) > w - 22) size -= 1;
    drawText(cr, label, w / 2.0, cy, size, Rgba{1, 1, 1, 1}, kInk, 2.2);
  }
  return canvas.toImage();
}

// The circular counterpart of button(), without a label. The radius stays 3 short of the canvas
// edge to make room for the shadow, 2 lower, and half the rim: at size 64 the face spans 3 to 61
// and the shadow 5 to 63.
engine::Image roundButton(int size, const Rgba& color, bool pressed, const Icon& icon) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double c = size / 2.0, r = size / 2.0 - 3;
  // Equal to the shadow's offset, so a pressed face covers the shadow completely.
  const double drop = pressed ? 2 : 0;
  ellipsePath(cr, c, c + 2, r, r);
  setColor(cr, color.shade(-0.55));
  cairo_fill(cr);
  ellipsePath(cr, c, c + drop, r, r);
  const Rgba face = pressed ? color.shade(-0.2) : color;
  // The blend does not move with drop; the last 2 pixels of a pressed face take the end colour, as
  // cairo extends a gradient past its stops.
  gradientFill(cr, c - r, c + r, face.shade(0.35), face.shade(-0.2));
  setColor(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  ellipsePath(cr, c, c - r * 0.45 + drop, r * 0.65, r * 0.35);
  setColor(cr, Rgba{1, 1, 1, pressed ? 0.1 : 0.25});
  cairo_fill(cr);
  // Runs last so that the icon lies over the highlight. The fill above has emptied the path, which
  // the icons that begin with a bare move_to depend on.
  if (icon) icon(cr, c, c + drop, size * 0.55);
  return canvas.toImage();
}

// Strokes the current path twice, dark and 4 wider first, then white, which leaves a 2 pixel dark
// edge on either side of the line. The second stroke consumes the path. Lines that cross should be
// put in one path before the call: the white then runs through the crossing without a dark seam.
void iconStroke(cairo_t* cr, double width) {
  setColor(cr, kInk);
  cairo_set_line_width(cr, width + 4);
  cairo_stroke_preserve(cr);
  setColor(cr, Rgba{1, 1, 1, 1});
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Draws two stems joined by a slanted beam as one open line, then the note heads over the feet of
// the stems. All offsets are fractions of s, so the shape scales, while the dark edges keep a
// fixed width.
void noteIcon(cairo_t* cr, double cx, double cy, double s, bool crossed) {
  cairo_move_to(cr, cx - s * 0.15, cy + s * 0.3);
  cairo_line_to(cr, cx - s * 0.15, cy - s * 0.35);
  cairo_line_to(cr, cx + s * 0.3, cy - s * 0.45);
  cairo_line_to(cr, cx + s * 0.3, cy + s * 0.2);
  iconStroke(cr, s * 0.09);
  for (auto [x, y] :
       {std::pair{cx - s * 0.27, cy + s * 0.32}, std::pair{cx + s * 0.18, cy + s * 0.22}}) {
    // Each head sits 0.12 s to the left of its stem, so that the stem rises from the head's right
    // side.
    ellipsePath(cr, x, y, s * 0.14, s * 0.11);
    fillStroke(cr, Rgba{1, 1, 1, 1}, kInk, 2);
  }
  // The slash comes last, from bottom left to top right, so that it cuts across the finished note.
  if (crossed) {
    cairo_move_to(cr, cx - s * 0.45, cy + s * 0.45);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.45);
    setColor(cr, kInk);
    cairo_set_line_width(cr, s * 0.16);
    cairo_stroke_preserve(cr);
    setColor(cr, Rgba{0.95, 0.25, 0.2, 1});
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
  }
}

// The sword is drawn upright around the origin and turned by the transform, which keeps its
// coordinates symmetric. The save and restore pair stops the shift and rotation from leaking into
// whatever the caller draws next.
void swordIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Must follow the translate, so that the turn is about (cx, cy). With y pointing down a positive
  // angle turns clockwise, and the tip at (0, -0.55 s) ends up at the top right.
  cairo_rotate(cr, M_PI / 4);
  cairo_move_to(cr, 0, -s * 0.55);
  cairo_line_to(cr, s * 0.1, -s * 0.4);
  cairo_line_to(cr, s * 0.1, s * 0.2);
  cairo_line_to(cr, -s * 0.1, s * 0.2);
  cairo_line_to(cr, -s * 0.1, -s * 0.4);
  cairo_close_path(cr);
  fillStroke(cr, Rgba{0.92, 0.95, 1, 1}, kInk, 2.5);
  // The guard goes over the lower end of the blade and hides its square edge.
  cairo_move_to(cr, -s * 0.25, s * 0.22);
  cairo_line_to(cr, s * 0.25, s * 0.22);
  setColor(cr, kInk);
  cairo_set_line_width(cr, s * 0.14);
  cairo_stroke_preserve(cr);
  setColor(cr, kGold);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, s * 0.25);
  cairo_line_to(cr, 0, s * 0.48);
  setColor(cr, Rgba{0.5, 0.3, 0.15, 1});
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Ten corners, 36 degrees apart, alternate between the outer radius 0.5 s and the inner 0.22 s.
// Even steps are the points, and step 0 at -90 degrees puts the first one at the top.
void starIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? s * 0.5 : s * 0.22;
    if (i == 0)
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    else
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
  fillStroke(cr, Rgba{1, 0.95, 0.5, 1}, kInk, 2.5);
}

// The pictograms of the small buttons, centred on (cx, cy) at size s.
void closeIcon(cairo_t* cr, double cx, double cy, double s) {
  // Both diagonals go into one path before the stroke, so neither shows a dark edge across the
  // other.
  cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
  cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
  cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
  iconStroke(cr, s * 0.14);
}

// A chevron pointing left (direction −1) or right (+1).
void arrowIcon(cairo_t* cr, double cx, double cy, double s, double direction) {
  // The sign mirrors the x offsets: with -1 the open ends lie at cx + 0.2 s and the tip at cx -
  // 0.25 s. Values other than -1 and 1 would stretch the chevron.
  cairo_move_to(cr, cx - direction * s * 0.2, cy - s * 0.4);
  cairo_line_to(cr, cx + direction * s * 0.25, cy);
  cairo_line_to(cr, cx - direction * s * 0.2, cy + s * 0.4);
  iconStroke(cr, s * 0.16);
}

// Two bars of equal length in a single path, so that they merge at the centre.
void plusIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.35, cy);
  cairo_line_to(cr, cx + s * 0.35, cy);
  cairo_move_to(cr, cx, cy - s * 0.35);
  cairo_line_to(cr, cx, cy + s * 0.35);
  iconStroke(cr, s * 0.16);
}

// Two upright bars, 0.36 s between their centre lines, at a white width of 0.17 s; the gap must
// stay wider than the line plus its dark edges or the bars run together.
void pauseIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.18, cy - s * 0.3);
  cairo_line_to(cr, cx - s * 0.18, cy + s * 0.3);
  cairo_move_to(cr, cx + s * 0.18, cy - s * 0.3);
  cairo_line_to(cr, cx + s * 0.18, cy + s * 0.3);
  iconStroke(cr, s * 0.17);
}

// This wrapper and the three like it below fix the extra argument, so that the function matches
// the Icon signature.
void musicOnIcon(cairo_t* cr, double cx, double cy, double s) {
  noteIcon(cr, cx, cy, s, false);
}

void musicOffIcon(cairo_t* cr, double cx, double cy, double s) {
  noteIcon(cr, cx, cy, s, true);
}

void leftArrowIcon(cairo_t* cr, double cx, double cy, double s) {
  arrowIcon(cr, cx, cy, s, -1.0);
}

void rightArrowIcon(cairo_t* cr, double cx, double cy, double s) {
  arrowIcon(cr, cx, cy, s, 1.0);
}

// Draws the shackle first and the body over it, so that the body's outline covers the open ends of
// the arc.
void lockIcon(cairo_t* cr, double cx, double cy, double s) {
  // Angles from pi to 2 pi pass over the top, because y points down. cairo_arc joins itself to an
  // existing current point with a line, so the path has to be empty here.
  cairo_arc(cr, cx, cy - s * 0.12, s * 0.2, M_PI, 2 * M_PI);
  setColor(cr, kInk);
  cairo_set_line_width(cr, s * 0.14);
  cairo_stroke(cr);
  roundedRectPath(cr, cx - s * 0.3, cy - s * 0.12, s * 0.6, s * 0.45, s * 0.08);
  fillStroke(cr, kGold, kInk, 2);
  ellipsePath(cr, cx, cy + s * 0.08, s * 0.06, s * 0.06);
  setColor(cr, kInk);
  cairo_fill(cr);
}

// Passes an empty label, because button() would centre the text; the icon callback places lock and
// word side by side instead. On the 170 wide face the lock is centred at 40 and the word at 99,
// and both follow the pressed offset through cy.
engine::Image lockedButton(bool pressed) {
  const Rgba grey{0.5, 0.52, 0.58, 1};
  return button(170, 56, grey, "", pressed, [](cairo_t* cr, double cx, double cy, double s) {
    lockIcon(cr, cx - 45, cy, s * 0.9);
    drawText(cr, "UNLOCK", cx + 14, cy, 19, Rgba{1, 1, 1, 1}, kInk, 2.2);
  });
}

// A plain rectangle reaching all four edges, with no rim or rounded corners.
engine::Image bar(int w, int h, const Rgba& color) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  gradientFill(cr, 0, h, color.shade(0.35), color.shade(-0.25));
  // gradientFill left the full rectangle in the path; without this the pale highlight would cover
  // the whole bar instead of its upper part.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 1, w, h * 0.3);
  setColor(cr, Rgba{1, 1, 1, 0.35});
  cairo_fill(cr);
  return canvas.toImage();
}

// The half pixel inset puts the 1 pixel outline squarely on the outermost pixels, where a
// whole-number position would blur it over two. At 92 by 13 it leaves 2 pixels around a centred 88
// by 9 bar.
engine::Image barBacking(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  roundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, 3);
  fillStroke(cr, Rgba{0.12, 0.1, 0.12, 0.85}, Rgba{0.02, 0.02, 0.02, 1}, 1);
  return canvas.toImage();
}

// A translucent disc with a ring and four arrow marks. Holding raises the opacity and turns the
// ring gold, while the geometry stays the same, so the two pictures can be swapped in place.
engine::Image joystickBase(bool held) {
  const int size = 220;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double c = size / 2.0;
  ellipsePath(cr, c, c, c - 3, c - 3);
  cairo_pattern_t* g = cairo_pattern_create_radial(c, c, c * 0.2, c, c, c);
  // Opacity at the rim; the centre gets half of it, so a held base goes from 0.25 in the middle to
  // 0.5 at the edge.
  const double a = held ? 0.5 : 0.32;
  cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.25, 0.35, a * 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.12, 0.2, a);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, held ? Rgba{1, 0.85, 0.35, 0.95} : Rgba{1, 1, 1, 0.6});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Arrow marks for the four directions.
  for (int i = 0; i < 4; ++i) {
    // Saved and restored on each pass, so that the turns are 0, 90, 180 and 270 degrees from the
    // same start and do not add up. One upward chevron, with its tip 14 pixels from the canvas
    // edge, then serves for all four sides.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, i * M_PI / 2);
    cairo_move_to(cr, -12, -c + 30);
    cairo_line_to(cr, 0, -c + 14);
    cairo_line_to(cr, 12, -c + 30);
    setColor(cr, Rgba{1, 1, 1, held ? 0.9 : 0.55});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return canvas.toImage();
}

// Radius 41 plus half of the 3 pixel rim gives 42.5, which stays within the 44 available. The soft
// spot up and to the left of the centre is painted last, over the gradient.
engine::Image joystickKnob() {
  const int size = 88;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double c = size / 2.0;
  ellipsePath(cr, c, c, c - 3, c - 3);
  gradientFill(cr, 0, size, Rgba{1, 0.9, 0.55, 0.95}, Rgba{0.85, 0.5, 0.1, 0.95});
  setColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  ellipsePath(cr, c - 10, c - 12, 14, 9);
  setColor(cr, Rgba{1, 1, 1, 0.5});
  cairo_fill(cr);
  return canvas.toImage();
}

// Layers a shadow, the parchment face with its thick border, an inner line and the studs, with a
// ribbon on top if there is a title. The shadow has the same size as the face but lies 4 lower, so
// it shows along the bottom edge.
engine::Image panel(int w, int h, const std::string& title) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  roundedRectPath(cr, 4, 8, w - 8, h - 10, 26);
  setColor(cr, Rgba{0, 0, 0, 0.35});
  cairo_fill(cr);
  roundedRectPath(cr, 4, 4, w - 8, h - 10, 26);
  gradientFill(cr, 4, h - 6, Rgba{0.98, 0.92, 0.78, 1}, Rgba{0.9, 0.78, 0.58, 1});
  setColor(cr, Rgba{0.38, 0.22, 0.1, 1});
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  // The inner line: the asset check keeps every widget of a panel inside it.
  namespace m = assetManifest;
  // The insets come from the asset manifest and not from numbers here, so that the line drawn and
  // the limit checked stay the same. Move the frame by changing those constants.
  roundedRectPath(cr, m::kPanelFrameSideInsetPoints, m::kPanelFrameTopInsetPoints,
                  w - 2 * m::kPanelFrameSideInsetPoints,
                  h - m::kPanelFrameTopInsetPoints - m::kPanelFrameBottomInsetPoints,
                  m::kPanelFrameCornerRadiusPoints);
  setColor(cr, Rgba{0.72, 0.52, 0.3, 0.8});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Corner studs.
  for (auto [x, y] : {std::pair{22.0, 22.0}, std::pair{w - 22.0, 22.0}, std::pair{22.0, h - 28.0},
                      std::pair{w - 22.0, h - 28.0}}) {
    ellipsePath(cr, x, y, 6, 6);
    fillStroke(cr, kGold, Rgba{0.38, 0.22, 0.1, 1}, 2);
  }
  // An empty title leaves out the ribbon, and the panel is a bare frame.
  if (!title.empty()) {
    // A ribbon across the top for the title.
    const double rw = std::min(w - 80.0, textWidth(cr, title, 30) + 90);
    // The ribbon is as wide as the text plus 90, but at most 80 less than the panel; on a panel
    // 600 wide it stops at 520.
    roundedRectPath(cr, (w - rw) / 2, 0, rw, 52, 14);
    gradientFill(cr, 0, 52, Rgba{0.85, 0.25, 0.2, 1}, Rgba{0.6, 0.12, 0.1, 1});
    setColor(cr, Rgba{0.3, 0.08, 0.05, 1});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    drawText(cr, title, w / 2.0, 26, 28, Rgba{1, 0.95, 0.8, 1}, Rgba{0.3, 0.08, 0.05, 1}, 2.5);
  }
  return canvas.toImage();
}

// Insetting the shape by 3 keeps the 3 pixel border, half of which lies outside the path, within
// the canvas.
engine::Image card(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  roundedRectPath(cr, 3, 3, w - 6, h - 6, 16);
  gradientFill(cr, 3, h - 3, Rgba{1, 0.97, 0.9, 0.95}, Rgba{0.93, 0.86, 0.72, 0.95});
  setColor(cr, Rgba{0.55, 0.35, 0.18, 1});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return canvas.toImage();
}

engine::Image coinStrip(int w, int h) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // The corner radius is half the height of the shape, which makes the ends full half circles: at
  // height 50 the shape is 46 high and the radius 23.
  roundedRectPath(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
  setColor(cr, Rgba{0.05, 0.05, 0.1, 0.55});
  cairo_fill_preserve(cr);
  setColor(cr, Rgba{1, 0.85, 0.4, 0.9});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  return canvas.toImage();
}

// A button() with three coins as its icon, placed above the centre so that the lower part of the
// face stays bare. The corner radius of 18 replaces the default, which would be 27 at this height.
engine::Image coinPack(bool pressed) {
  const Rgba color{0.25, 0.6, 0.85, 1};
  return button(
      140, 90, color, "", pressed,
      [](cairo_t* cr, double cx, double cy, double s) {
        for (int i = 0; i < 3; ++i) {
          // The coins stand 22 apart with the middle one 6 higher. The icon size is 54 here, so
          // each coin is 21.6 across and neighbours meet at their outlines without their faces
          // overlapping.
          const double x = cx - 22 + i * 22, y = cy - 12 - (i == 1 ? 6 : 0);
          ellipsePath(cr, x, y, s * 0.2, s * 0.2);
          fillStroke(cr, kGold, Rgba{0.55, 0.35, 0.05, 1}, 2);
        }
      },
      18);
}

// Maps a frame name to the closure that paints it; building the table paints nothing. Buttons come
// in pairs that differ in the pressed flag alone, so both states have the same size. Names must be
// unique: with two entries under one key, just one would survive, without an error.
const std::map<std::string, std::function<engine::Image()>>& painters() {
  // Static, because the closures use these colours long after this call has returned; being
  // static, they also need no capture.
  static const Rgba red{0.9, 0.3, 0.2, 1}, green{0.3, 0.72, 0.3, 1}, blue{0.25, 0.5, 0.88, 1},
      orange{0.95, 0.6, 0.15, 1}, purple{0.6, 0.35, 0.85, 1}, grey{0.55, 0.55, 0.6, 1};
  static const std::map<std::string, std::function<engine::Image()>> table = {
      {"gongji001.png", [] { return roundButton(132, red, false, swordIcon); }},
      {"gongji002.png", [] { return roundButton(132, red, true, swordIcon); }},
      {"xuetiao01.png", [] { return barBacking(92, 13); }},
      {"xuetiao02.png",
       [] {
         return bar(88, 9, Rgba{0.95, 0.4, 0.15, 1});
       }},
      {"xuetiao03.png",
       [] {
         return bar(88, 9, Rgba{0.25, 0.55, 1.0, 1});
       }},
      {"xuetiao04.png",
       [] {
         return bar(88, 9, Rgba{0.9, 0.15, 0.2, 1});
       }},
      {"fangxiang001.png", [] { return joystickBase(false); }},
      {"fangxiang002.png", [] { return joystickBase(true); }},
      {"fangxiang003.png", [] { return joystickKnob(); }},
      {"yinyue1.png", [] { return roundButton(64, blue, false, musicOnIcon); }},
      {"yiniyue2.png", [] { return roundButton(64, blue, true, musicOnIcon); }},
      {"yinyue3.png", [] { return roundButton(64, grey, false, musicOffIcon); }},
      {"yinyue4.png", [] { return roundButton(64, grey, true, musicOffIcon); }},
      {"jinru1.png", [] { return button(170, 56, green, "ENTER", false); }},
      {"jinru2.png", [] { return button(170, 56, green, "ENTER", true); }},
      {"shengji1.png", [] { return button(170, 56, orange, "UPGRADE", false); }},
      {"shengji2.png", [] { return button(170, 56, orange, "UPGRADE", true); }},
      {"suo1.png", [] { return lockedButton(false); }},
      {"suo2.png", [] { return lockedButton(true); }},
      {"btn_menu1.png", [] { return button(300, 62, blue, "", false); }},
      {"btn_menu2.png", [] { return button(300, 62, blue, "", true); }},
      {"btn_ok1.png", [] { return button(210, 62, green, "", false); }},
      {"btn_ok2.png", [] { return button(210, 62, green, "", true); }},
      {"btn_cancel1.png", [] { return button(210, 62, red, "", false); }},
      {"btn_cancel2.png", [] { return button(210, 62, red, "", true); }},
      {"btn_close1.png", [] { return roundButton(58, red, false, closeIcon); }},
      {"btn_close2.png", [] { return roundButton(58, red, true, closeIcon); }},
      {"btn_left1.png", [] { return button(46, 62, purple, "", false, leftArrowIcon, 12); }},
      {"btn_left2.png", [] { return button(46, 62, purple, "", true, leftArrowIcon, 12); }},
      {"btn_right1.png", [] { return button(46, 62, purple, "", false, rightArrowIcon, 12); }},
      {"btn_right2.png", [] { return button(46, 62, purple, "", true, rightArrowIcon, 12); }},
      {"btn_plus1.png", [] { return roundButton(50, green, false, plusIcon); }},
      {"btn_plus2.png", [] { return roundButton(50, green, true, plusIcon); }},
      {"btn_pause1.png", [] { return roundButton(64, orange, false, pauseIcon); }},
      {"btn_pause2.png", [] { return roundButton(64, orange, true, pauseIcon); }},
      {"btn_skill1.png", [] { return roundButton(112, purple, false, starIcon); }},
      {"btn_skill2.png", [] { return roundButton(112, purple, true, starIcon); }},
      {"btn_pack1.png", [] { return coinPack(false); }},
      {"btn_pack2.png", [] { return coinPack(true); }},
      {"panel_large.png", [] { return panel(820, 480, ""); }},
      {"panel_medium.png", [] { return panel(600, 460, ""); }},
      {"panel_small.png", [] { return panel(540, 300, ""); }},
      {"hero_card.png", [] { return card(230, 300); }},
      {"hud_coins.png", [] { return coinStrip(250, 50); }},
      {"kaishi1.png",
       [] {
         // The null icon is there to reach the radius argument; it becomes an empty function,
         // which button() tests for before calling.
         return button(300, 90, Rgba{0.95, 0.55, 0.1, 1}, "START", false, nullptr, 30);
       }},
      {"kaishi2.png",
       [] {
         return button(300, 90, Rgba{0.95, 0.55, 0.1, 1}, "START", true, nullptr, 30);
       }},
  };
  return table;
}

}  // namespace

// Builds the scene inside a rounded clip, then draws the border over it. With no foes the result
// is the empty field.
engine::Image paintMapThumb(const std::vector<engine::Image>& foes) {
  const int w = 200, h = 120;
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
  cairo_save(cr);
  // Keeps the rounded rectangle as the path, so that the grass fill below can use it, while the
  // clip trims paths, trees and foes at the corners.
  cairo_clip_preserve(cr);
  // The field as the battle shows it: grass, the forest along its edges, the
  // dirt paths crossing it. The same for every map.
  setColor(cr, Rgba{0.42, 0.75, 0.3, 1});
  cairo_fill(cr);
  // Both dirt paths start and end on the canvas edges, so that they seem to continue beyond the
  // picture. They are stroked together and merge where they cross.
  cairo_move_to(cr, 70, 0);
  cairo_curve_to(cr, 90, 40, 60, 70, 40, h);
  cairo_move_to(cr, 0, 62);
  cairo_curve_to(cr, 70, 52, 130, 78, w, 60);
  setColor(cr, Rgba{0.78, 0.63, 0.42, 1});
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  for (int i = 0; i < 14; ++i) {
    const double x = i * 16.0, y = (i % 2) * 5.0;
    ellipsePath(cr, x, y, 14, 12);
    ellipsePath(cr, x + 8, h - 2 - (i % 3) * 3.0, 14, 12);
  }
  // The left edge joins the top and bottom rows in one path, filled once below, so ellipsePath has
  // to add to the current path here. The remainders of i stagger the crowns so that the rows look
  // uneven.
  for (int i = 0; i < 6; ++i) ellipsePath(cr, (i % 2) * 6.0, 14 + i * 18.0, 14, 12);
  setColor(cr, Rgba{0.16, 0.42, 0.2, 1});
  cairo_fill(cr);
  // The map's own foes, standing across the field.
  const double footY = h * 0.78, tallest = h * 0.52;
  for (std::size_t i = 0; i < foes.size(); ++i) {
    const engine::Image& foe = foes[i];
    // Skips an empty picture, which would divide by zero in the scale. Its place stays vacant,
    // since positions follow the index.
    if (foe.width <= 0 || foe.height <= 0) continue;
    // The tighter of two limits, about 62 high or 44 wide, so the proportions hold. A foe of 100
    // by 120 gets min(0.52, 0.44) = 0.44 and is drawn 44 by 52.8; a small picture is enlarged by
    // the same rule.
    const double scale = std::min(tallest / foe.height, 44.0 / foe.width);
    // The centre of an equal slot: four foes stand at 25, 75, 125 and 175. With five or more the
    // slots are narrower than 44, and wide neighbours overlap, the later one in front.
    const double cx = w * (i + 0.5) / static_cast<double>(foes.size());
    // The top edge, worked back from the feet; each second foe stands 8 higher, as if further
    // away.
    const double y = footY - (i % 2) * 8 - foe.height * scale;
    Canvas picture = canvasFromImage(foe);
    cairo_save(cr);
    cairo_translate(cr, cx - foe.width * scale / 2, y);
    cairo_scale(cr, scale, scale);
    // Set after the translate and scale, because cairo fixes a source to the transform in force at
    // this moment. The restore below then drops it as the source before the picture goes out of
    // scope.
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Lifts the clip, which would otherwise cut away the outer half of the border.
  cairo_restore(cr);
  roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
  setColor(cr, Rgba{0.38, 0.22, 0.1, 1});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  return canvas.toImage();
}

// Looks for an exact match of the name and paints afresh on each call; results are not cached.
std::optional<engine::Image> paintUiFrame(const std::string& name) {
  const auto& table = painters();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second();
}

}  // namespace assetgen

/*
 * Paints the small effect pictures, each on a canvas of its own that is turned into an image at
 * the end. Two public functions pick a painter by asset name: one returns a single picture, the
 * other all frames of an animation. The painters keep no state between calls, so a frame depends
 * only on its index and, for coins and bursts, on the frame count. Shapes are laid out in fixed
 * pixel positions, so a new canvas size means checking that they still fit.
 */
#include "tools/assetgen/effects_art.h"

#include <cmath>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

// Runs from white in the centre through the colour at 30% of the radius to full transparency at
// the rim, so the circle shows no edge. With alpha 0.95 the coloured ring has an alpha of 0.855.
void radialGlow(cairo_t* cr, double x, double y, double r, const Rgba& c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, alpha * 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  ellipsePath(cr, x, y, r, r);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// An energy bolt flying along (dx, dy) in picture space: a bright head and a tail.
engine::Image bolt(double dx, double dy) {
  // Measured from the centre at 48, the tail reaches 40 pixels back and the glow 14 + 22 = 36
  // forward, so the bolt fits in any direction.
  const int size = 96;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  // Scaling to unit length makes diagonal bolts as long as straight ones: (1, -1) becomes about
  // (0.707, -0.707). The direction must not be (0, 0), which has no length to divide by.
  const double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  const double c = size / 2.0;
  const Rgba color{0.45, 0.8, 1.0, 1};
  // Tail: a tapering streak behind the head.
  cairo_move_to(cr, c + dx * 14 - dy * 9, c + dy * 14 + dx * 9);
  // (-dy, dx) is perpendicular to the flight, so the streak is 18 pixels wide at the head and
  // narrows to a point at the tail.
  cairo_line_to(cr, c - dx * 40, c - dy * 40);
  cairo_line_to(cr, c + dx * 14 + dy * 9, c + dy * 14 - dx * 9);
  cairo_close_path(cr);
  cairo_pattern_t* g =
      cairo_pattern_create_linear(c - dx * 40, c - dy * 40, c + dx * 14, c + dy * 14);
  cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.95, 1, 0.9);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  radialGlow(cr, c + dx * 14, c + dy * 14, 22, color, 0.95);
  ellipsePath(cr, c + dx * 14, c + dy * 14, 7, 7);
  setColor(cr, Rgba{1, 1, 1, 1});
  cairo_fill(cr);
  return canvas.toImage();
}

// Shows the spin by squeezing a round coin sideways with the cosine of its turn. The cosine's
// absolute value repeats after half a turn, so the frame after the last would equal frame 0 and
// the loop closes without a jump.
engine::Image coin(bool gold, int frame, int count) {
  const int size = 40;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double turn = M_PI * frame / std::max(1, count);  // half a turn over the loop
  // Keeps a coin seen edge-on as a thin sliver instead of letting it vanish.
  const double squeeze = std::max(0.12, std::abs(std::cos(turn)));
  const Rgba face = gold ? Rgba{1.0, 0.8, 0.2, 1} : Rgba{0.85, 0.88, 0.92, 1};
  const Rgba rim = gold ? Rgba{0.72, 0.45, 0.05, 1} : Rgba{0.45, 0.5, 0.58, 1};
  const double r = 16;
  // The coin's edge shows as a darker band on the side it turns away from.
  ellipsePath(cr, size / 2.0 + (1 - squeeze) * 2.5, size / 2.0, r * squeeze + 1.5, r);
  setColor(cr, rim);
  cairo_fill(cr);
  ellipsePath(cr, size / 2.0, size / 2.0, r * squeeze, r);
  fillStroke(cr, face, rim.shade(-0.3), 1.5);
  ellipsePath(cr, size / 2.0, size / 2.0, r * squeeze * 0.68, r * 0.68);
  setColor(cr, rim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The sign is left out when the face is too narrow to read. With 8 frames this concerns frames
  // 3, 4 and 5, where the squeeze is 0.38 or less.
  if (squeeze > 0.4) {
    cairo_save(cr);
    cairo_translate(cr, size / 2.0, size / 2.0);
    // Squeezes the sign along with the face; the save and restore keep the scale away from the
    // glint.
    cairo_scale(cr, squeeze, 1);
    drawText(cr, gold ? "$" : "c", 0, 0, 15, rim.shade(-0.2), rim, 0);
    cairo_restore(cr);
  }
  // Glint.
  ellipsePath(cr, size / 2.0 - r * squeeze * 0.4, size / 2.0 - r * 0.45, 2.5 * squeeze + 0.5, 3.5);
  setColor(cr, Rgba{1, 1, 1, 0.9});
  cairo_fill(cr);
  return canvas.toImage();
}

// Takes frames 0 to 5; frame 6 would look like frame 0 again.
engine::Image spinner(int frame) {
  const int size = 128;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double c = size / 2.0;
  // Twelve dots whose brightness trails behind the head; the head moves two dots a
  // frame, so six frames make one full turn.
  for (int i = 0; i < 12; ++i) {
    const double a = (i * 30 - 90) * M_PI / 180;
    // Counts how many dots a dot lies behind the head. Adding 24 keeps the left side of %
    // positive, as a negative one would give a negative remainder. In frame 1, dot 2 has age 0,
    // dot 1 has age 1 and dot 3 has age 11.
    const int age = ((frame * 2) - i + 24) % 12;
    // Ages 0 to 5 fade from 1 to about 0.29; from age 6 on, the dots rest at 0.15 so that the
    // whole ring stays visible.
    const double bright = std::max(0.15, 1.0 - age / 7.0);
    const double r = 7 + 4 * bright;
    const double x = c + std::cos(a) * 42, y = c + std::sin(a) * 42;
    ellipsePath(cr, x, y, r, r);
    fillStroke(cr, Rgba{1.0, 0.78, 0.25, bright}, Rgba{0.35, 0.2, 0.05, bright}, 2);
  }
  // A sword at the hub that turns with the head.
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // 60 degrees a frame equals two dots of 30 degrees, so the blade, which points up in frame 0,
  // keeps pointing at the brightest dot.
  cairo_rotate(cr, frame * M_PI / 3);
  cairo_move_to(cr, 0, -26);
  cairo_line_to(cr, 5, -6);
  cairo_line_to(cr, 0, 14);
  cairo_line_to(cr, -5, -6);
  cairo_close_path(cr);
  fillStroke(cr, Rgba{0.9, 0.93, 1, 1}, Rgba{0.15, 0.15, 0.25, 1}, 2);
  cairo_move_to(cr, -9, 10);
  cairo_line_to(cr, 9, 10);
  cairo_set_line_width(cr, 4);
  setColor(cr, Rgba{0.85, 0.6, 0.15, 1});
  cairo_stroke(cr);
  cairo_restore(cr);
  return canvas.toImage();
}

// Strokes one cross twice, dark at width 9 and then bright at width 5, which leaves a dark border
// 2 pixels wide.
engine::Image multiplySign() {
  Canvas canvas(28, 28);
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 6, 6);
  cairo_line_to(cr, 22, 22);
  cairo_move_to(cr, 22, 6);
  cairo_line_to(cr, 6, 22);
  setColor(cr, Rgba{0.3, 0.15, 0.0, 1});
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  setColor(cr, Rgba{1.0, 0.85, 0.25, 1});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  return canvas.toImage();
}

// A beam that fades in from the top and ends in a glowing ball. The gradient stops at y = 100,
// where the ball is centred, and the glow ends at 126, inside the 128 pixel canvas.
engine::Image fallingLight() {
  Canvas canvas(64, 128);
  cairo_t* cr = canvas.cr();
  const Rgba c{1.0, 0.9, 0.45, 1};
  cairo_rectangle(cr, 24, 0, 16, 100);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 100);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.85);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  radialGlow(cr, 32, 100, 26, c, 1.0);
  ellipsePath(cr, 32, 100, 8, 8);
  setColor(cr, Rgba{1, 1, 1, 1});
  cairo_fill(cr);
  return canvas.toImage();
}

// Grows and fades with t, which runs from 0 in the first frame to 1 in the last; in 7 frames,
// frame 3 has t = 0.5. A single frame uses t = 0, which avoids dividing by zero.
engine::Image lightBurst(int frame, int count) {
  const int size = 220;
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double t = count > 1 ? static_cast<double>(frame) / (count - 1) : 0;
  const Rgba c{1.0, 0.85, 0.35, 1};
  const double c0 = size / 2.0;
  radialGlow(cr, c0, c0, 40 + 50 * t, c, 1.0 - 0.6 * t);
  // The factor 0.6 flattens the ring, and the rays below, into a circle lying on the ground. The
  // ring's radius grows from 30 to 100, within the half canvas of 110.
  ellipsePath(cr, c0, c0, 30 + 70 * t, (30 + 70 * t) * 0.6);
  cairo_set_line_width(cr, 8 * (1 - t) + 2);
  setColor(cr, Rgba{1, 1, 0.8, 1 - 0.7 * t});
  cairo_stroke(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten rays stand 36 degrees apart, and the added t turns them by one radian in the course of
    // the burst.
    const double a = i * M_PI / 5 + t;
    const double r0 = 20 + 40 * t, r1 = 45 + 60 * t;
    cairo_move_to(cr, c0 + std::cos(a) * r0, c0 + std::sin(a) * r0 * 0.6);
    cairo_line_to(cr, c0 + std::cos(a) * r1, c0 + std::sin(a) * r1 * 0.6);
  }
  // All rays are in one path and are stroked together. They are fully transparent in the last
  // frame, when glow and ring are still faintly visible.
  setColor(cr, Rgba{1, 1, 1, 0.9 * (1 - t)});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return canvas.toImage();
}

}  // namespace

// The bolt numbers 1 to 5 go from up through right to down, y pointing down in the picture. File
// numbers start at 1 and the spinner's frames at 0, hence the i - 1.
std::optional<engine::Image> paintEffectFrame(const std::string& name) {
  static const double dirs[5][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
  for (int v = 1; v <= 5; ++v) {
    if (name == "hero2_zidan" + std::to_string(v) + "_1.png")
      return bolt(dirs[v - 1][0], dirs[v - 1][1]);
  }
  for (int i = 1; i <= 6; ++i) {
    if (name == "jiazai0" + std::to_string(i) + ".png") return spinner(i - 1);
  }
  if (name == "x01.png") return multiplySign();
  if (name == "hero2_guang1_1.png") return fallingLight();
  return std::nullopt;
}

// An unknown name leaves on the first pass with an empty list. A frame count of zero or less also
// gives an empty list, even for a known name.
std::vector<engine::Image> paintEffectAnimation(const std::string& name, int frameCount) {
  std::vector<engine::Image> frames;
  for (int i = 0; i < frameCount; ++i) {
    if (name == "yinbi" || name == "jinbi") {
      frames.push_back(coin(name == "jinbi", i, frameCount));
    } else if (name == "hero2_guang2") {
      frames.push_back(lightBurst(i, frameCount));
    } else {
      return {};
    }
  }
  return frames;
}

}  // namespace assetgen

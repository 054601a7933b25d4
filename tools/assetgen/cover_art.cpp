/*
 * Paints the 960 by 540 title picture from back to front: sky, clouds, three layers of hills,
 * road, flowers, heroes and lettering. Later steps cover earlier ones, so their order is the depth
 * of the scene. Positions are fixed numbers for that size and nothing random is used, so flowers
 * and clouds land in the same places on every run.
 */
#include "tools/assetgen/cover_art.h"

#include <cmath>
#include <tuple>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/figure_rig.h"
#include "tools/assetgen/morning_sky.h"

namespace assetgen {

namespace {

// The shape is closed along the bottom edge, so a layer hides what lies below its crest. The
// second, faster wave adds 0.35 of the amplitude: base 300 with amplitude 22 stays within 29.7 of
// 300.
void hills(cairo_t* cr, double base, double amplitude, double freq, double phase, const Rgba& c) {
  cairo_move_to(cr, 0, 540);
  for (int x = 0; x <= 960; x += 8) {
    const double y = base + std::sin(x * freq + phase) * amplitude +
                     std::sin(x * freq * 2.7 + phase * 1.3) * amplitude * 0.35;
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, 960, 540);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill(cr);
}

}  // namespace

engine::Image paintCover(const std::vector<FigureSpec>& figures) {
  Canvas canvas(960, 540);
  cairo_t* cr = canvas.cr();
  paintMorningSky(cr, 960, 540, 330, Sun{770, 95, 20, 150});
  // Clouds.
  for (auto [x, y, s] : {std::tuple{140.0, 90.0, 1.0}, std::tuple{420.0, 60.0, 0.7},
                         std::tuple{620.0, 170.0, 0.8}}) {
    for (int i = 0; i < 5; ++i) {
      ellipsePath(cr, x + (i - 2) * 30 * s, y + (i % 2) * 8 * s, 38 * s, 24 * s);
    }
    // The five puffs are filled as one path; filled singly, the translucent white would show
    // stronger where they overlap.
    setColor(cr, Rgba{1, 1, 1, 0.85});
    cairo_fill(cr);
  }
  hills(cr, 300, 22, 0.008, 0.5, Rgba{0.45, 0.62, 0.75, 1});
  hills(cr, 340, 18, 0.012, 2.0, Rgba{0.35, 0.62, 0.4, 1});
  hills(cr, 380, 12, 0.017, 4.0, Rgba{0.4, 0.72, 0.35, 1});
  // A dirt road winding to the front.
  cairo_move_to(cr, 430, 380);
  cairo_curve_to(cr, 380, 430, 560, 470, 400, 540);
  cairo_line_to(cr, 620, 540);
  cairo_curve_to(cr, 700, 470, 470, 430, 500, 380);
  cairo_close_path(cr);
  setColor(cr, Rgba{0.78, 0.63, 0.42, 1});
  cairo_fill(cr);
  // Flowers in the grass.
  for (int i = 0; i < 70; ++i) {
    // Flower 7 lands at 962.5 - 960 = 2.5 across and 400 + 373.1 - 280 = 493.1 down.
    const double x = std::fmod(i * 137.5, 960.0), y = 400 + std::fmod(i * 53.3, 140.0);
    if (x > 360 && x < 660) continue;
    static const Rgba petals[] = {
        {1, 0.95, 0.4, 1}, {1, 0.55, 0.65, 1}, {1, 1, 1, 1}, {0.7, 0.6, 1, 1}};
    ellipsePath(cr, x, y, 3.5, 2.8);
    setColor(cr, petals[i % 4]);
    cairo_fill(cr);
  }
  // The three heroes, striking poses.
  // Clear of the START button (x 330 to 630 near the bottom) and drawn small
  // enough that no weapon reaches up into the title.
  const double spots[3][3] = {{115, 472, 60}, {862, 480, 300}, {245, 488, 30}};
  const char* names[3] = {"hero2", "hero3", "hero1"};
  for (int i = 0; i < 3; ++i) {
    const FigureSpec* f = findFigure(figures, names[i]);
    // A missing hero just leaves its spot empty.
    if (!f) continue;
    FigureView view{spots[i][2], spots[i][0], spots[i][1], f->height * 1.0};
    cairo_save(cr);
    // The figure is drawn flattened by kActorSquash; this stretch undoes that, and moving the feet
    // to the origin first keeps them on their spot.
    cairo_translate(cr, view.footX, view.footY);
    cairo_scale(cr, 1, 1 / kActorSquash);
    cairo_translate(cr, -view.footX, -view.footY);
    drawShadow(cr, view, f->width * 1.3, 0.3);
    BipedPose pose;
    pose.armRight = {60, 20, 20};
    pose.weaponPitch = 100;
    pose.armLeft = {-60, -30, 30};
    pose.legRight = {-78, 8, 10};
    pose.legLeft = {-104, -8, 10};
    pose.weaponGlow = 0.7;
    drawBiped(cr, *f, pose, view);
    cairo_restore(cr);
  }
  // The title.
  cairo_save(cr);
  cairo_translate(cr, 480, 112);
  cairo_rotate(cr, -0.04);
  // The shadow goes first, 4 right and 6 down of the letters and without an outline.
  drawText(cr, "POCKET BRAWL", 4, 6, 92, Rgba{0.15, 0.05, 0.02, 0.45}, Rgba{0, 0, 0, 0}, 0);
  drawText(cr, "POCKET BRAWL", 0, 0, 92, Rgba{1, 0.82, 0.25, 1}, Rgba{0.35, 0.1, 0.03, 1}, 6);
  cairo_restore(cr);
  drawText(cr, "Three heroes. Endless foes. Grab the gold!", 480, 196, 26, Rgba{1, 1, 1, 1},
           Rgba{0.1, 0.15, 0.3, 1}, 3);
  return canvas.toImage();
}

}  // namespace assetgen

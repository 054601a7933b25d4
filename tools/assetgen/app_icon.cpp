#include "tools/assetgen/app_icon.h"

#include <cmath>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/figure_rig.h"
#include "tools/assetgen/morning_sky.h"

namespace assetgen {

engine::Image paintAppIcon(const std::vector<FigureSpec>& figures, int size) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  // Drawn on a 100-unit square; the size only scales it.
  cairo_scale(cr, size / 100.0, size / 100.0);

  // The title picture's morning sky, the sun behind the hero's shoulder.
  paintMorningSky(cr, 100, 100, 70, Sun{70, 26, 4, 30});

  // A green hill to stand on.
  cairo_move_to(cr, 0, 100);
  for (int x = 0; x <= 100; x += 2) cairo_line_to(cr, x, 78 + 4 * std::sin(x * 0.06 + 1.0));
  cairo_line_to(cr, 100, 100);
  cairo_close_path(cr);
  setColor(cr, Rgba{0.4, 0.72, 0.35, 1});
  cairo_fill(cr);

  // The hero, in the title picture's striking pose, filling most of the height.
  if (const FigureSpec* hero = findFigure(figures, "hero1")) {
    const FigureView view{30, 48, 86, 52};
    cairo_save(cr);
    cairo_translate(cr, view.footX, view.footY);
    cairo_scale(cr, 1, 1 / kActorSquash);
    cairo_translate(cr, -view.footX, -view.footY);
    drawShadow(cr, view, 34, 0.3);
    BipedPose pose;
    pose.armRight = {60, 20, 20};
    pose.weaponPitch = 100;
    pose.armLeft = {-60, -30, 30};
    pose.legRight = {-78, 8, 10};
    pose.legLeft = {-104, -8, 10};
    pose.weaponGlow = 0.7;
    drawBiped(cr, *hero, pose, view);
    cairo_restore(cr);
  }
  return canvas.toImage();
}

}  // namespace assetgen

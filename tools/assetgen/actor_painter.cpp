/*
 * Draws one figure, with its shadow and any effects, on a fresh canvas, and supplies effect shapes
 * and finishing touches for such pictures. Building a painter already draws: it measures walking
 * and recoiling poses and lowers the scale kept in canvas_, which later draws then use unchanged.
 * The free functions share no state; crescents and rings are flattened by kActorSquash, so they
 * lie on the same ground as the figure.
 */
#include "tools/assetgen/actor_painter.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_constants.h"
#include "tools/assetgen/actor_poses.h"

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;

// The bars' pictures ("xuetiao01.png" …) are 13 points high.
constexpr double kBarHalfHeightPoints = 6.5;
constexpr double kBarGapPoints = 3.0;
// How far above the hero its bars float in the game.
constexpr double kHeroBarRise = kHeroBarRisePoints;

// Pixels from the foot up to the highest visible pixel of `image`, or 0.
double reachAboveFoot(const engine::Image& image, double footY) {
  // Rows run from the top, so the first pixel that passes is the highest; the fourth byte of a
  // pixel is its alpha.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4 + 3;
      if (image.pixels[at] > 2) return footY - y;  // the trimmer's threshold
    }
  }
  return 0.0;
}

}  // namespace

// An enemy 100 high has its bar centre at 50, which leaves 50 - 6.5 - 3 = 40.5 points; the hero's
// allowance does not depend on its height.
double figureTopAllowance(const FigureSpec& f) {
  const double barCentre = f.type == "hero" ? kHeroBarRise : f.height / 2.0;
  return barCentre - kBarHalfHeightPoints - kBarGapPoints;
}

// Keeps a reference to f, so the figure must outlive the painter. The feet stay where actorCanvas
// put them; only the scale goes down.
ActorPainter::ActorPainter(const FigureSpec& f) : f_(f), canvas_(actorCanvas(f)) {
  // The sprite's centre is the canvas centre, the feet h / 2 pixels below it.
  const double allowedPixels =
      figureTopAllowance(f) * kActorSquash + (canvas_.footY - canvas_.height / 2.0);
  // Line widths have floors, so the picture does not shrink quite in
  // proportion: a second look settles it.
  for (int pass = 0; pass < 3; ++pass) {
    double highest = 0.0;
    for (const double yaw : {0.0, 90.0, 180.0}) {
      for (const double phase : {0.0, 0.25, 0.5, 0.75}) {
        highest =
            std::max(highest, reachAboveFoot(draw(yaw, walkFramePose(f, phase)), canvas_.footY));
      }
      highest = std::max(highest, reachAboveFoot(draw(yaw, hitPose(f, 1.0)), canvas_.footY));
    }
    if (highest <= allowedPixels || highest <= 0.0) break;
    // With 100 pixels reached and 90 allowed, the scale is multiplied by 0.9 * 0.995 = 0.8955, a
    // little under the exact fit. The next pass draws with this new scale. A picture with nothing
    // visible has left the loop above, before this division.
    canvas_.scale *= allowedPixels / highest * 0.995;
  }
}

engine::Image ActorPainter::draw(double yaw, const Pose& pose, const std::vector<Overlay>& under,
                                 const std::vector<Overlay>& over) const {
  Canvas canvas(canvas_.width, canvas_.height);
  cairo_t* cr = canvas.cr();
  // The body centre follows the scale, not the canvas centre, so effects stay on a figure that was
  // shrunk about its feet.
  const double cx = canvas_.footX, cy = canvas_.footY - canvas_.scale * kActorSquash * 0.5;
  FigureView view{yaw + pose.yawTurn, canvas_.footX, canvas_.footY, canvas_.scale};
  drawShadow(cr, view, f_.width * (f_.style == "beast" ? 1.2 : 0.9) * (1 - pose.creature.lift));
  // Effects draw straight on the shared context, so one that changes the transform or clip must
  // restore it, or the body and later effects change with it.
  for (const auto& o : under) o.draw(cr, cx, cy);
  if (f_.style == "blob") {
    drawBlob(cr, f_, pose.creature, view);
  } else if (f_.style == "beast") {
    drawBeast(cr, f_, pose.creature, view);
  } else if (f_.style == "flyer") {
    drawFlyer(cr, f_, pose.creature, view);
  } else {
    drawBiped(cr, f_, pose.biped, view);
  }
  for (const auto& o : over) o.draw(cr, cx, cy);
  return canvas.toImage();
}

void groundDir(double angleDeg, double& dx, double& dy) {
  dx = std::cos(angleDeg * kDeg);
  dy = -std::sin(angleDeg * kDeg) * kActorSquash;
}

void crescent(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1,
              const Rgba& color, double alpha) {
  if (std::abs(a1 - a0) < 1) return;
  const int steps = 24;
  cairo_new_path(cr);
  for (int i = 0; i <= steps; ++i) {
    const double a = lerp(a0, a1, static_cast<double>(i) / steps);
    double dx, dy;
    groundDir(a, dx, dy);
    if (i == 0)
      cairo_move_to(cr, cx + dx * r1, cy + dy * r1);
    else
      cairo_line_to(cr, cx + dx * r1, cy + dy * r1);
  }
  // The inner edge comes back closest to the body in the middle: the blade's edge is
  // thickest there.
  for (int i = steps; i >= 0; --i) {
    const double a = lerp(a0, a1, static_cast<double>(i) / steps);
    const double mid = std::sin(M_PI * i / steps);
    // With r0 20 and r1 40 the inner edge runs from 35 at the tips to 20 in the middle, so the
    // band is 5 wide at its ends and 20 at its thickest.
    const double r = lerp(r1, r0, 0.25 + 0.75 * mid);
    double dx, dy;
    groundDir(a, dx, dy);
    cairo_line_to(cr, cx + dx * r, cy + dy * r);
  }
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r0 * 0.8, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.6, color.r, color.g, color.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void glow(cairo_t* cr, double x, double y, double rx, double ry, const Rgba& c, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The unit circle and its gradient become the ellipse here. Neither radius may be 0, as cairo
  // rejects a matrix it cannot invert.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.35, c.r, c.g, c.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void ring(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& c, double alpha) {
  ellipsePath(cr, cx, cy, r, r * kActorSquash);
  cairo_set_line_width(cr, width);
  setColor(cr, c.withAlpha(alpha));
  cairo_stroke(cr);
  // cairo_stroke clears the path, so the white core needs it built again.
  ellipsePath(cr, cx, cy, r, r * kActorSquash);
  cairo_set_line_width(cr, width * 0.35);
  setColor(cr, Rgba{1, 1, 1, alpha});
  cairo_stroke(cr);
}

void flash(engine::Image& image, const Rgba& tint, double amount) {
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    for (int ch = 0; ch < 3; ++ch) {
      const double t = ch == 0 ? tint.r : (ch == 1 ? tint.g : tint.b);
      const double v = image.pixels[i + ch] / 255.0;
      // Tint and amount must stay within 0 to 1, or the cast wraps. A channel of 51 moved halfway
      // to 1 becomes 0.6 * 255 = 153; alpha is left alone.
      image.pixels[i + ch] = static_cast<std::uint8_t>(std::lround(lerp(v, t, amount) * 255));
    }
  }
}

engine::Image collapse(const engine::Image& image, const ActorCanvas& canvas, double angleDeg,
                       double squash, double alpha) {
  Canvas source = canvasFromImage(image);
  Canvas out(image.width, image.height);
  cairo_t* cr = out.cr();
  // Cairo applies these steps to a point in reverse: feet to the origin, turn, squash, back. The
  // squash therefore acts on the body as already turned, and the feet keep their place.
  cairo_translate(cr, canvas.footX, canvas.footY);
  // Lying figures keep the game's vertical stretch in mind: a body turned flat is
  // squashed by 3/4 like every other picture.
  const double a = angleDeg * kDeg;
  cairo_scale(cr, 1, lerp(1.0, kActorSquash, std::abs(std::sin(a))) * squash);
  cairo_rotate(cr, a);
  cairo_translate(cr, -canvas.footX, -canvas.footY);
  cairo_set_source_surface(cr, source.surface(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  return out.toImage();
}

}  // namespace assetgen

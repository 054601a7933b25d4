/*
 * Draws the creatures that are not bipeds onto a cairo context: a jelly dome, a four-legged beast
 * and a hovering flyer. Each painter turns the figure's proportions and the view's scale into
 * drawing sizes, applies the pose and paints from back to front, since later paint covers earlier
 * paint. The beast collects its parts with a depth and sorts them, while the other two follow a
 * written order in which the flyer's near wing moves in front of the body in profile. They share
 * lineFor for outline widths and eyesAt for the eyes, and the yaw decides which facial features
 * appear.
 */
#include "tools/assetgen/creature_painters.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;

// The outline grows with the figure but never falls below 1.4, so small figures keep a visible
// edge. At scale 100 the product is 1.2 and the floor applies; at scale 200 the width is 2.4.
double lineFor(const FigureView& view) {
  return std::max(1.4, view.scale * 0.012);
}

// Places each eye by turning its sideways offset with the yaw and then pushing it towards the
// facing side. With spacing 10 and yaw 0 the eyes sit at cx - 10 and cx + 10, side 1 being the
// left one in the picture; at yaw 90 only side 1 remains, at cx + 12. The head must already be
// painted, because the eyes go straight on top of it.
void eyesAt(cairo_t* cr, const FigureSpec& f, const FigureView& view, double cx, double cy,
            double spacing, double size, bool angry) {
  const double yaw = view.yaw * kDeg;
  const double fz = std::cos(yaw), fx = std::sin(yaw);
  // The limit lies past profile, at a yaw of about 110 degrees, so a head turned slightly away
  // still shows an eye.
  if (fz < -0.35) return;  // facing away: no face
  for (int side : {-1, 1}) {
    // Eyes slide towards the facing side and the far one hides in profile.
    const double lx = side * spacing;
    const double wx = -std::cos(yaw) * lx;
    const double wz = std::sin(yaw) * lx + fz;
    // An eye can only be dropped once the sine of the yaw passes 0.8, at about 53 degrees from the
    // front; closer to the front both eyes stay.
    if (wz < 0.05 && std::abs(fx) > 0.8 && side * fx < 0) continue;
    const double ex = cx + wx + fx * spacing * 1.2;
    const double ey = cy;
    // Narrows the eye as the head turns: full width from the front, 0.7 at 60 degrees, and never
    // under 0.45, so it does not shrink to a line in profile.
    const double squeeze = std::max(0.45, std::abs(fz) * 0.6 + 0.4);
    ellipsePath(cr, ex, ey, size * squeeze, size * 1.2);
    setColor(cr, Rgba{1, 1, 1, 1});
    // The path is kept so that the stroke below can outline the same ellipse.
    cairo_fill_preserve(cr);
    setColor(cr, f.colors.outline);
    cairo_set_line_width(cr, lineFor(view) * 0.8);
    cairo_stroke(cr);
    // The pupil moves up to 0.35 of the eye size towards the facing side, which makes the creature
    // look where it is heading.
    ellipsePath(cr, ex + fx * size * 0.35, ey + size * 0.15, size * 0.55 * squeeze, size * 0.7);
    setColor(cr, f.colors.eyes);
    cairo_fill(cr);
    if (angry) {
      cairo_move_to(cr, ex - size * 1.1, ey - size * (side > 0 ? 1.0 : 1.7));
      cairo_line_to(cr, ex + size * 1.1, ey - size * (side > 0 ? 1.7 : 1.0));
      setColor(cr, f.colors.outline);
      cairo_set_line_width(cr, lineFor(view) * 1.3);
      cairo_stroke(cr);
    }
  }
}

}  // namespace

// Squash scales the height and divides the width, so their product stays the same and the jelly
// seems to keep its volume: a squash of 0.8 gives 0.8 of the height and 1.25 of the width. The
// squash must therefore not be zero.
void drawBlob(cairo_t* cr, const FigureSpec& f, const CreaturePose& pose, const FigureView& view) {
  const double s = view.scale;
  const double h = s * kActorSquash * pose.squash;
  const double w = f.width / f.height * s / pose.squash;
  // Lift is a vertical measure in figure heights, so it takes the same kActorSquash factor as the
  // height. Everything below hangs on this base line and rises with it.
  const double base = view.footY - pose.lift * s * kActorSquash;
  const double lw = lineFor(view);
  // Dome: flat bottom, round top, slightly wider near the ground.
  cairo_new_path(cr);
  cairo_move_to(cr, view.footX - w * 0.5, base);
  cairo_curve_to(cr, view.footX - w * 0.62, base - h * 0.55, view.footX - w * 0.32, base - h,
                 view.footX, base - h);
  cairo_curve_to(cr, view.footX + w * 0.32, base - h, view.footX + w * 0.62, base - h * 0.55,
                 view.footX + w * 0.5, base);
  // The lower edge sags a little so that it does not look cut off. With both control points at
  // 0.06 h the curve reaches three quarters of that, 0.045 h below the base.
  cairo_curve_to(cr, view.footX + w * 0.2, base + h * 0.06, view.footX - w * 0.2, base + h * 0.06,
                 view.footX - w * 0.5, base);
  cairo_close_path(cr);
  // Both ends share x = 0, so the colour changes only with height, from the lightened top to the
  // darkened base.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base - h, 0, base);
  const auto& c = f.colors;
  cairo_pattern_add_color_stop_rgba(g, 0, c.top.shade(0.25).r, c.top.shade(0.25).g,
                                    c.top.shade(0.25).b, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, c.top.shade(-0.2).r, c.top.shade(-0.2).g,
                                    c.top.shade(-0.2).b, 0.95);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference after cairo_set_source, so this only gives up the one
  // obtained at creation.
  cairo_pattern_destroy(g);
  setColor(cr, c.outline);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  // Shine.
  const double fx = std::sin(view.yaw * kDeg);
  // The highlight drifts slightly against the facing direction, while the crown and the mouth
  // drift with it; this is what makes a symmetric dome appear to turn.
  ellipsePath(cr, view.footX - w * 0.2 - fx * w * 0.05, base - h * 0.75, w * 0.1, h * 0.1);
  setColor(cr, Rgba{1, 1, 1, 0.7});
  cairo_fill(cr);
  // A small crown of drips marks the top.
  ellipsePath(cr, view.footX + fx * w * 0.1, base - h * 1.02, w * 0.06, h * 0.06);
  fillStroke(cr, c.accent, c.outline, lw * 0.8);
  eyesAt(cr, f, view, view.footX, base - h * 0.5, w * 0.16, w * 0.075, false);
  // The mouth disappears at about 78 degrees of yaw, earlier than the eyes. Cairo's angles run
  // from +x towards +y, which points down, so the arc passes through the lower half and forms a
  // smile.
  if (std::cos(view.yaw * kDeg) > 0.2) {
    // Mouth.
    cairo_arc(cr, view.footX + fx * w * 0.25, base - h * 0.3, w * 0.08, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, c.outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  }
}

// Sets up the joints in figure heights, with y up and z towards the snout, and lets projectPoint
// place them in the picture. Nothing is painted while the parts are collected; each one becomes an
// Item whose draw function runs after the sort, so legs, tail and head fall before or behind the
// body according to the yaw.
void drawBeast(cairo_t* cr, const FigureSpec& f, const CreaturePose& pose, const FigureView& view) {
  const auto& c = f.colors;
  const double lw = lineFor(view);
  const double s = view.scale;
  const double bodyY = 0.5 + pose.lift;
  const double half = 0.33;  // half the body length, figure heights
  const double bodyThick = 0.36;
  const double legLen = 0.36;
  const double limb = f.limb;
  // One body part and its sort key. Smaller depths are painted first and so end up behind larger
  // ones.
  struct Item {
    double depth;
    std::function<void()> draw;
  };
  std::vector<Item> items;
  // Strokes the line twice, first in the outline colour and 2 * lw wider, then in the fill colour,
  // which leaves a border of lw along both sides. It refers to locals of drawBeast, so the stored
  // draw functions must run before the function returns.
  auto seg = [&](ScreenPoint a, ScreenPoint b, double width, Rgba color) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    setColor(cr, c.outline);
    cairo_set_line_width(cr, width + 2 * lw);
    cairo_stroke(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  // Legs: diagonal pairs move together.
  for (int front : {-1, 1}) {
    for (int side : {-1, 1}) {
      // Legs with front * side > 0 swing half a cycle apart from the other two, up to 25 degrees
      // either way. At phase 0.25 one diagonal pair is at +25 and the other at -25.
      const double swing = std::sin(2 * M_PI * pose.phase + (front * side > 0 ? 0 : M_PI)) * 25;
      const double hz = front * half * 0.72;
      const double hx = side * 0.1;
      const double hy = bodyY - 0.05;
      // An angle of -90 degrees points straight down, so a swing of zero gives a vertical upper
      // leg.
      const double p = (-90 + swing) * kDeg;
      const double kz = hz + std::cos(p) * legLen * 0.5, ky = hy + std::sin(p) * legLen * 0.5;
      // The lower leg bends by 0.35 radians, about 20 degrees: backwards on the front legs and
      // forwards on the hind legs. The foot's height is clamped at the ground, which matters only
      // when lift is below -0.09, as the hip is at 0.45 + lift and the leg is 0.36 long.
      const double fz = kz + std::cos(p - 0.35 * front) * legLen * 0.5,
                   fy = std::max(0.0, ky + std::sin(p - 0.35 * front) * legLen * 0.5);
      const auto a = projectPoint(view, hx, hy, hz), k = projectPoint(view, hx, ky, kz),
                 ft = projectPoint(view, hx, fy, fz);
      // The small bias puts a leg behind the body when its mean depth is exactly zero. The capture
      // is by value because the joints belong to this loop pass and are gone when the item is
      // drawn.
      items.push_back({(a.depth + ft.depth) / 2 - 0.001, [=] {
                         seg(a, k, limb * s * 1.5, c.top.shade(-0.08));
                         seg(k, ft, limb * s * 1.1, c.top.shade(-0.15));
                         ellipsePath(cr, ft.x, ft.y, limb * s * 0.8, limb * s * 0.45);
                         fillStroke(cr, c.boots, c.outline, lw);
                       }});
    }
  }
  // Tail.
  {
    const auto root = projectPoint(view, 0, bodyY + 0.08, -half);
    // The tip bobs by 0.04 figure heights once per cycle while the root stays fixed to the rump.
    const auto tip =
        projectPoint(view, 0, bodyY + 0.22 + 0.04 * std::sin(2 * M_PI * pose.phase), -half - 0.25);
    items.push_back({root.depth - 0.002, [=] { seg(root, tip, limb * s * 1.3, c.hair); }});
  }
  // Body: a capsule from the rump to the chest.
  {
    const auto rump = projectPoint(view, 0, bodyY, -half * 0.85);
    const auto chest = projectPoint(view, 0, bodyY + 0.03, half * 0.85);
    // The body is the reference at depth 0, against which all other parts are sorted. Its stripe
    // belongs to the same item, so no leg can slip between the two.
    items.push_back({0.0, [=] {
                       seg(rump, chest, bodyThick * s * kActorSquash * 1.15, c.top);
                       // Back stripe.
                       const auto b1 = projectPoint(view, 0, bodyY + bodyThick * 0.42, -half * 0.7);
                       const auto b2 = projectPoint(view, 0, bodyY + bodyThick * 0.45, half * 0.6);
                       cairo_move_to(cr, b1.x, b1.y);
                       cairo_line_to(cr, b2.x, b2.y);
                       setColor(cr, c.hair);
                       cairo_set_line_width(cr, bodyThick * s * 0.28);
                       cairo_stroke(cr);
                     }});
  }
  // Head with snout and ears.
  {
    const double hz = half + 0.12, hy = bodyY + 0.2;
    const auto head = projectPoint(view, 0, hy, hz);
    const auto snout = projectPoint(view, 0, hy - 0.06, hz + 0.16);
    // Brings the head forward a little, so that it covers the chest when their depths are close.
    const double depth = head.depth + 0.05;
    items.push_back({depth, [=] {
                       const double r = f.head * s;
                       // Ears come first because the skull, painted next, hides their lower edges.
                       // Snout, nose, teeth and eyes then follow in that order, each over the
                       // last.
                       for (int side : {-1, 1}) {
                         const auto ear = projectPoint(view, side * 0.07, hy + 0.14, hz - 0.03);
                         cairo_move_to(cr, ear.x - r * 0.3, ear.y + r * 0.2);
                         cairo_line_to(cr, ear.x + side * r * 0.1, ear.y - r * 0.75);
                         cairo_line_to(cr, ear.x + r * 0.3, ear.y + r * 0.2);
                         cairo_close_path(cr);
                         fillStroke(cr, c.hair, c.outline, lw);
                       }
                       ellipsePath(cr, head.x, head.y, r, r * kActorSquash);
                       fillStroke(cr, c.top.shade(0.05), c.outline, lw);
                       seg(head, snout, r * 1.0, c.top.shade(0.12));
                       ellipsePath(cr, snout.x, snout.y, r * 0.22, r * 0.18);
                       setColor(cr, c.outline);
                       cairo_fill(cr);
                       // Teeth.
                       if (std::cos(view.yaw * kDeg) > -0.2) {
                         for (int side : {-1, 1}) {
                           // The gap between the teeth shrinks with the cosine of the yaw, so in
                           // exact profile both fall on the same spot.
                           const double tx = (head.x + snout.x) / 2 +
                                             side * r * 0.25 * std::abs(std::cos(view.yaw * kDeg));
                           cairo_move_to(cr, tx - r * 0.08, snout.y + r * 0.2);
                           cairo_line_to(cr, tx, snout.y + r * 0.45);
                           cairo_line_to(cr, tx + r * 0.08, snout.y + r * 0.2);
                           cairo_close_path(cr);
                           setColor(cr, Rgba{1, 1, 0.95, 1});
                           cairo_fill(cr);
                         }
                       }
                       eyesAt(cr, f, view, head.x, head.y - r * 0.2, r * 0.42, r * 0.2, true);
                     }});
  }
  // A stable sort keeps parts of equal depth in the order they were added, so the picture does not
  // depend on how the sort breaks ties.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.depth < b.depth; });
  for (auto& i : items) i.draw();
}

// Builds the bird around the body centre (cx, cy), which hovers 0.52 figure heights above the foot
// point, with all sizes given as fractions of the radius r. The phase moves only the wings; the
// squash shapes the body and shifts the feet.
void drawFlyer(cairo_t* cr, const FigureSpec& f, const CreaturePose& pose, const FigureView& view) {
  const auto& c = f.colors;
  const double lw = lineFor(view);
  const double s = view.scale;
  const double yaw = view.yaw * kDeg;
  const double cy = view.footY - (0.52 + pose.lift) * s * kActorSquash;
  const double cx = view.footX;
  const double r = f.width / f.height * s * 0.42;
  const double flap = std::sin(2 * M_PI * pose.phase);
  auto wing = [&](int side) {
    // In profile the wings would shrink to nothing, so their sideways reach stops at 0.35 of the
    // front view.
    const double spread = std::max(0.35, std::abs(std::cos(yaw)));
    const double wx = cx + side * r * 0.6 * spread;
    const double tipX = wx + side * r * 1.5 * spread;
    // The tip travels from 0.3 r above the centre at the bottom of the beat to 1.5 r at the top.
    const double tipY = cy - r * (0.9 + 0.6 * flap);
    cairo_move_to(cr, wx, cy - r * 0.2);
    cairo_curve_to(cr, wx + side * r * 0.5 * spread, cy - r * 1.2, tipX, tipY - r * 0.3, tipX,
                   tipY);
    cairo_curve_to(cr, tipX - side * r * 0.2, tipY + r * 0.5, wx + side * r * 0.6 * spread,
                   cy + r * 0.1, wx, cy + r * 0.25);
    cairo_close_path(cr);
    fillStroke(cr, Rgba{1, 1, 1, 0.92}, c.outline, lw);
  };
  // The far wing behind the body, the near one in front in profile.
  const double fx = std::sin(yaw);
  // The limit lies just under sin 45 degrees, about 0.707, so a diagonal view already counts as
  // profile. The same limit is used after the body, where the other wing is drawn; both must
  // change together, or a wing would be missing or painted twice.
  if (std::abs(fx) > 0.7)
    wing(fx > 0 ? -1 : 1);
  else {
    wing(-1);
    wing(1);
  }
  // Aura: it is the treasure creature, so it glows.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r * 1.35);
  cairo_pattern_add_color_stop_rgba(g, 0, c.glow.r, c.glow.g, c.glow.b, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.glow.r, c.glow.g, c.glow.b, 0);
  cairo_set_source(cr, g);
  ellipsePath(cr, cx, cy, r * 1.35, r * 1.35 * kActorSquash);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Feet.
  for (int side : {-1, 1}) {
    // The foot height follows the squash just as the body's lower edge does, so the feet stay
    // attached. The body is painted afterwards and covers their tops.
    ellipsePath(cr, cx + side * r * 0.35, cy + r * 0.95 * kActorSquash * pose.squash, r * 0.2,
                r * 0.12);
    fillStroke(cr, c.accent, c.outline, lw);
  }
  // Body.
  ellipsePath(cr, cx, cy, r * (2 - pose.squash), r * kActorSquash * pose.squash * 1.05);
  cairo_pattern_t* b =
      cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.1);
  const Rgba hi = c.top.shade(0.4), lo = c.top.shade(-0.2);
  cairo_pattern_add_color_stop_rgb(b, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(b, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, b);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(b);
  setColor(cr, c.outline);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  // Belly and a coin sign on it.
  if (std::cos(yaw) > -0.3) {
    // The belly patch slides towards the facing side and narrows with the yaw, down to 0.4 of its
    // width, as if wrapped around a ball.
    const double bx = cx + fx * r * 0.45;
    ellipsePath(cr, bx, cy + r * 0.25, r * 0.55 * std::max(0.4, std::abs(std::cos(yaw))),
                r * 0.45 * kActorSquash);
    setColor(cr, c.skin);
    cairo_fill(cr);
    drawText(cr, "$", bx, cy + r * 0.28, r * 0.6, c.accent.shade(-0.3), c.outline, 0);
  } else {
    // Seen from behind: a little tuft.
    ellipsePath(cr, cx, cy - r * 0.6, r * 0.2, r * 0.25);
    fillStroke(cr, c.accent, c.outline, lw);
  }
  if (std::abs(fx) <= 0.7) {
    // Both wings are in front of nothing; in profile the near wing covers the body.
  } else {
    wing(fx > 0 ? 1 : -1);
  }
  // Eyes come after the near wing, so the wing cannot hide them.
  eyesAt(cr, f, view, cx + fx * r * 0.05, cy - r * 0.3, r * 0.3, r * 0.14, false);
  // Beak.
  if (std::cos(yaw) > -0.3) {
    const double bx = cx + fx * r * 0.9;
    cairo_move_to(cr, bx - r * 0.12, cy - r * 0.08);
    // From the front the beak is a small triangle pointing down; as the figure turns, its tip
    // moves up to 0.3 r sideways.
    cairo_line_to(cr, bx + fx * r * 0.3, cy + r * 0.02);
    cairo_line_to(cr, bx + r * 0.12, cy - r * 0.08);
    cairo_close_path(cr);
    fillStroke(cr, c.accent.shade(-0.1), c.outline, lw);
  }
}

}  // namespace assetgen

/*
 * Draws a two-legged figure in a given pose and view as flat, outlined cairo shapes. BipedPainter
 * works out the joints in the figure's own frame, measured in figure heights, and queues each body
 * part as a drawing closure with a depth. The queue is then sorted from far to near and run, so
 * near parts paint over far ones. Joints become pixels through projectPoint when a part is drawn,
 * while the sort depths come from toWorld, so the two must use the same rotation.
 */
#include "tools/assetgen/figure_rig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;

// A point or offset in figure heights. In the figure's frame x is its right, y up and z ahead;
// toWorld returns the same type with x to the right of the picture and z towards the viewer.
struct V3 {
  double x = 0, y = 0, z = 0;
  V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(double s) const { return {x * s, y * s, z * s}; }
};

// Unit vector for angles in degrees: pitch -90 gives (0, -1, 0), straight down, and pitch 0 with
// yaw 90 gives (1, 0, 0), the figure's right.
V3 direction(double pitch, double yaw) {
  const double p = pitch * kDeg, y = yaw * kDeg;
  return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

// Lean tilts +y towards +z about the x axis; twist turns about y towards +x.
V3 rotateUpper(const V3& v, double lean, double twist) {
  // Lean comes first, so the twist carries the leaning body round with it. With 90 degrees of
  // each, (0, 1, 0) becomes (0, 0, 1) and then (1, 0, 0).
  const double l = lean * kDeg, t = twist * kDeg;
  const V3 a{v.x, v.y * std::cos(l) - v.z * std::sin(l), v.y * std::sin(l) + v.z * std::cos(l)};
  return {a.x * std::cos(t) + a.z * std::sin(t), a.y, -a.x * std::sin(t) + a.z * std::cos(t)};
}

// One entry of the painting queue. A larger depth is nearer the viewer and is drawn later.
struct Part {
  double depth;
  std::function<void()> draw;
};

// Paints one figure once. It keeps references to the spec, pose and view, so these must outlive
// it, and its queue is added to without being emptied, so each picture needs a new painter.
class BipedPainter {
 public:
  BipedPainter(cairo_t* cr, const FigureSpec& f, const BipedPose& pose, const FigureView& view)
      : cr_(cr), f_(f), pose_(pose), view_(view) {
    // The outline is 1.2% of the scale, but at least 1.4 pixels so that small figures keep a
    // visible edge. The floor holds up to a scale of about 117; at 200 the line is 2.4.
    line_ = std::max(1.4, view.scale * 0.012);
  }

  // Joints are chained outwards from the pelvis. The legs hang from unrotated hips, while neck,
  // head, shoulders and arms go through lean and twist, so bending the upper body leaves the feet
  // where they are.
  void paint() {
    const auto& c = f_.colors;
    const double headR = f_.head;
    const double hipY = f_.legs + pose_.bob;
    // Heights are counted down from a total of 1.0. With the default head of 0.13 the neck is at 1
    // - 0.26 - 0.015 = 0.725 and the head's centre at about 0.845, before bob.
    const double neckY = 1.0 - 2 * headR - 0.015 + pose_.bob;
    const V3 pelvis{0, hipY, 0};
    auto upper = [&](const V3& p) {
      return pelvis + rotateUpper(p - pelvis, pose_.lean, pose_.twist);
    };
    const V3 neck = upper({0, neckY, 0});
    const V3 headC = upper({0, neckY + headR * 0.92, 0});
    const double shoulderY = neckY - f_.limb * 0.6;

    // Legs.
    for (int side : {-1, 1}) {
      const LimbPose& lp = side > 0 ? pose_.legRight : pose_.legLeft;
      const V3 hip{side * f_.hips * 0.85, hipY, 0};
      const double thigh = f_.legs * 0.5, shin = f_.legs * 0.5;
      const V3 knee = hip + direction(lp.pitch, lp.yaw) * thigh;
      // Subtracting the bend folds the shin back: a thigh at -90 with a bend of 30 gives a shin at
      // -120, whose z is -0.5. The feet are not pinned to the ground. Straight legs end at y =
      // bob, so a crouching pose has to bend them to keep the feet at ground level.
      const V3 foot = knee + direction(lp.pitch - lp.bend, lp.yaw) * shin;
      const V3 toe = foot + V3{0, 0, f_.limb * 1.1};
      const double depth = (toWorld(knee).z + toWorld(foot).z) / 2 + sideBias();
      // Captured by value because the joints are locals of this loop pass and are gone when the
      // queue runs. c is a reference, but the capture copies the colours themselves.
      parts_.push_back({depth, [=, this] {
                          limb(hip, knee, f_.limb * 1.15, c.bottom);
                          limb(knee, foot, f_.limb * 1.0, c.bottom);
                          limb(foot + V3{0, f_.limb * 0.2, 0}, toe + V3{0, f_.limb * 0.2, 0},
                               f_.limb * 1.05, c.boots);
                        }});
    }

    // Cape behind the shoulders.
    if (f_.back == "cape") {
      const double swing = -pose_.lean * 0.002;
      const V3 tl = upper({-f_.shoulders * 0.8, shoulderY, -f_.depth * 1.1});
      const V3 tr = upper({f_.shoulders * 0.8, shoulderY, -f_.depth * 1.1});
      // The hem skips the upper-body rotation and bob, so the cape hangs from moving shoulders to
      // a fixed height. A forward lean of 20 degrees sets it 0.04 further back.
      const V3 bl{-f_.shoulders * 1.25, f_.legs * 0.45, -f_.depth * 1.6 - 0.06 + swing};
      const V3 br{f_.shoulders * 1.25, f_.legs * 0.45, -f_.depth * 1.6 - 0.06 + swing};
      // Measured behind the back, so on an upright figure of default build the cape is at -0.105
      // from the front, under the torso, and at +0.105 from behind, over it.
      const double depth = toWorld(upper({0, shoulderY, -f_.depth * 1.5})).z;
      parts_.push_back({depth, [=, this] { polygon({tl, tr, br, bl}, c.accent.shade(-0.15)); }});
    }

    // Torso.
    {
      // The torso is the zero that the small biases of the other parts are measured against.
      const double depth = 0.0;
      parts_.push_back({depth, [=, this] { torso(pelvis, neck, shoulderY); }});
    }

    // Arms.
    for (int side : {-1, 1}) {
      const LimbPose& lp = side > 0 ? pose_.armRight : pose_.armLeft;
      const V3 shoulder = upper({side * f_.shoulders, shoulderY, 0});
      const double upperLen = f_.arms * 0.5, lowerLen = f_.arms * 0.5;
      const V3 elbow =
          shoulder + rotateUpper(direction(lp.pitch, lp.yaw), pose_.lean, pose_.twist) * upperLen;
      // The elbow adds its bend where the knee subtracts it: an arm at -90 with a bend of 30 gets
      // a forearm at -60, pointing partly forward. Both directions are rotated like the shoulder,
      // since arm angles are relative to the upper body.
      const V3 hand =
          elbow +
          rotateUpper(direction(lp.pitch + lp.bend, lp.yaw), pose_.lean, pose_.twist) * lowerLen;
      // The extra 0.01 puts an arm over a leg that has the same joint depths.
      const double depth = (toWorld(elbow).z + toWorld(hand).z) / 2 + sideBias() + 0.01;
      const bool holdsWeapon = side > 0 && f_.weapon != "none";
      if (holdsWeapon) {
        const V3 wdir =
            rotateUpper(direction(pose_.weaponPitch, pose_.weaponYaw), pose_.lean, pose_.twist);
        const double wlen = f_.weaponLength;
        // Depth of the weapon's midpoint. In front it is capped to stay next to the arm: arm 0.03
        // and weapon 0.30 give 0.034 + 0.008 = 0.042. Behind there is no cap, so a weapon at -0.20
        // is queued at -0.208 and goes under the torso too.
        const double wdepth = toWorld(hand + wdir * (wlen * 0.5)).z + 0.005;
        // The weapon goes just behind or just in front of its arm.
        parts_.push_back({std::min(wdepth, depth + 0.004) + (wdepth > depth ? 0.008 : -0.008),
                          [=, this] { weapon(hand, wdir, wlen); }});
      }
      parts_.push_back({depth, [=, this] {
                          limb(shoulder, elbow, f_.limb * 1.05, c.top);
                          limb(elbow, hand, f_.limb * 0.9, c.skin);
                          const auto h = project(hand);
                          ellipsePath(cr_, h.x, h.y, f_.limb * 0.75 * view_.scale,
                                      f_.limb * 0.75 * view_.scale * kActorSquash);
                          fillStroke(cr_, c.skin, c.outline, line_);
                        }});
    }

    // Head above everything at its depth (a hair in front of the torso).
    parts_.push_back({0.02 + toWorld(headC).z * 0.2, [=, this] { head(headC); }});

    // Stable, so parts of equal depth keep the order they were queued in: legs, cape, torso, arms,
    // head.
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const Part& a, const Part& b) { return a.depth < b.depth; });
    for (auto& p : parts_) p.draw();
  }

 private:
  // Turns a point about the vertical axis by the view's yaw. At yaw 0 the figure looks at the
  // viewer, so its right side falls on the left of the picture; at yaw 90 its right side is
  // nearest the viewer.
  V3 toWorld(const V3& p) const {
    const double y = view_.yaw * kDeg;
    const V3 f{std::sin(y), 0, std::cos(y)};
    const V3 r{-std::cos(y), 0, std::sin(y)};
    return r * p.x + V3{0, p.y, 0} + f * p.z;
  }

  ScreenPoint project(const V3& p) const { return projectPoint(view_, p.x, p.y, p.z); }

  // Limbs at the sides in front and back views tie with the torso; put them over it.
  double sideBias() const { return 0.02 * std::abs(std::cos(view_.yaw * kDeg)); }

  // Strokes the segment twice, first in the outline colour and wider by line_ on each side, then
  // in its own colour. The round caps fill the joint where two segments meet at an angle.
  void limb(const V3& a, const V3& b, double thickness, const Rgba& color) {
    const auto pa = project(a), pb = project(b);
    const double w = thickness * view_.scale;
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr_, pa.x, pa.y);
    cairo_line_to(cr_, pb.x, pb.y);
    setColor(cr_, f_.colors.outline);
    cairo_set_line_width(cr_, w + 2 * line_);
    cairo_stroke(cr_);
    cairo_move_to(cr_, pa.x, pa.y);
    cairo_line_to(cr_, pb.x, pb.y);
    setColor(cr_, color);
    cairo_set_line_width(cr_, w);
    cairo_stroke(cr_);
  }

  // The points must follow the edge in order. The cape passes top left, top right, bottom right,
  // bottom left, so its sides do not cross.
  void polygon(std::initializer_list<V3> points, const Rgba& color) {
    bool first = true;
    for (const auto& p : points) {
      const auto s = project(p);
      if (first)
        cairo_move_to(cr_, s.x, s.y);
      else
        cairo_line_to(cr_, s.x, s.y);
      first = false;
    }
    cairo_close_path(cr_);
    fillStroke(cr_, color, f_.colors.outline, line_);
  }

  // Half the visible width of a body with an elliptical cross-section. With 0.12 across, 0.07 deep
  // and no twist it is 0.12 from the front, 0.07 from the side and about 0.098 at 45 degrees.
  double halfWidth(double across, double deep) const {
    const double y = (view_.yaw + pose_.twist) * kDeg;
    return std::sqrt(std::pow(across * std::cos(y), 2) + std::pow(deep * std::sin(y), 2));
  }

  void torso(const V3& pelvis, const V3& neck, double shoulderY) {
    const auto& c = f_.colors;
    const auto p = project(pelvis + V3{0, -f_.limb * 0.3, 0});
    const auto n = project(neck + V3{0, -(neck.y - shoulderY) * 0.2, 0});
    const double top = (halfWidth(f_.shoulders, f_.depth) + f_.limb * 0.45) * view_.scale;
    const double bottom = (halfWidth(f_.hips, f_.depth * 0.9) + f_.limb * 0.35) * view_.scale;
    // Sized from the narrower end, so r is at most 0.55 of either half width and the corners of
    // one edge cannot meet.
    const double r = std::min(top, bottom) * 0.55;
    cairo_new_path(cr_);
    cairo_move_to(cr_, n.x - top + r, n.y);
    cairo_line_to(cr_, n.x + top - r, n.y);
    // Both control points sit on the sharp corner, which is enough to round it.
    cairo_curve_to(cr_, n.x + top, n.y, n.x + top, n.y, n.x + top, n.y + r * kActorSquash);
    cairo_line_to(cr_, p.x + bottom, p.y - r * 0.4);
    cairo_curve_to(cr_, p.x + bottom, p.y, p.x + bottom, p.y, p.x + bottom - r * 0.4, p.y);
    cairo_line_to(cr_, p.x - bottom + r * 0.4, p.y);
    cairo_curve_to(cr_, p.x - bottom, p.y, p.x - bottom, p.y, p.x - bottom, p.y - r * 0.4);
    cairo_line_to(cr_, n.x - top, n.y + r * kActorSquash);
    cairo_curve_to(cr_, n.x - top, n.y, n.x - top, n.y, n.x - top + r, n.y);
    cairo_close_path(cr_);
    fillStroke(cr_, c.top, c.outline, line_);
    // A belt across the waist and a lighter front panel give the body its facing.
    const double beltY = p.y - (p.y - n.y) * 0.16;
    cairo_set_line_width(cr_, std::max(2.0, f_.limb * view_.scale * 0.45));
    setColor(cr_, c.accent);
    cairo_move_to(cr_, p.x - bottom * 0.98, beltY);
    cairo_line_to(cr_, p.x + bottom * 0.98, beltY);
    cairo_stroke(cr_);
    const double front = std::cos(view_.yaw * kDeg);
    const double side = std::sin((view_.yaw + pose_.twist) * kDeg);
    // A cosine of -0.2 is a yaw of about 101 degrees, so a side view still shows the panel and a
    // back view does not. The floor of 0.35 on its width leaves a strip at 90 degrees, where the
    // cosine is 0.
    if (front > -0.2) {
      const double cx = (n.x + p.x) / 2 + side * top * 0.45;
      const double cy = (n.y + beltY) / 2;
      ellipsePath(cr_, cx, cy, top * 0.28 * std::max(0.35, std::abs(front)), (beltY - n.y) * 0.32);
      setColor(cr_, c.top.shade(0.22).withAlpha(0.8));
      cairo_fill(cr_);
    }
  }

  // The length counts from the hand to the tip; the part behind the hand is extra. A weapon name
  // that matches no branch draws nothing.
  void weapon(const V3& hand, const V3& dir, double length) {
    const auto& c = f_.colors;
    const double s = view_.scale;
    const auto base = project(hand);
    if (f_.weapon == "sword" || f_.weapon == "bone") {
      const auto tip = project(hand + dir * length);
      const auto pommel = project(hand - dir * (f_.limb * 1.2));
      const Rgba blade = f_.weapon == "bone" ? c.skin : c.metal;
      strokeLine(pommel, base, f_.limb * 0.55 * s, c.wood);
      strokeLine(base, tip, f_.limb * (f_.weapon == "bone" ? 0.75 : 0.55) * s, blade);
      if (f_.weapon == "sword") {
        // Crossguard perpendicular to the blade on screen.
        const double dx = tip.x - base.x, dy = tip.y - base.y;
        // The blade can shrink to a point on screen: at yaw 0, pointing at the viewer and about 24
        // degrees up, its rise cancels the depth slant. The floor avoids dividing by zero there.
        const double len = std::max(1e-6, std::hypot(dx, dy));
        const double gx = -dy / len * f_.limb * 1.1 * s, gy = dx / len * f_.limb * 1.1 * s;
        const auto g = project(hand + dir * (f_.limb * 0.6));
        strokeLine({g.x - gx, g.y - gy, 0}, {g.x + gx, g.y + gy, 0}, f_.limb * 0.45 * s, c.accent);
        // A highlight along the edge.
        cairo_move_to(cr_, base.x + (tip.x - base.x) * 0.2, base.y + (tip.y - base.y) * 0.2);
        cairo_line_to(cr_, base.x + (tip.x - base.x) * 0.92, base.y + (tip.y - base.y) * 0.92);
        setColor(cr_, Rgba{1, 1, 1, 0.75});
        cairo_set_line_width(cr_, std::max(1.0, f_.limb * 0.16 * s));
        cairo_stroke(cr_);
      }
    } else if (f_.weapon == "staff") {
      const auto top = project(hand + dir * length);
      const auto bottom = project(hand - dir * (length * 0.45));
      strokeLine(bottom, top, f_.limb * 0.5 * s, c.wood);
      const double orb = f_.limb * 1.0 * s;
      // Painted between rod and orb, so the light covers the wood but not the orb. A weaponGlow
      // from 0 to 1 widens it from 2.2 to 4.7 orb radii.
      glowAt(top.x, top.y, orb * (2.2 + pose_.weaponGlow * 2.5), c.glow,
             0.45 + pose_.weaponGlow * 0.4);
      ellipsePath(cr_, top.x, top.y, orb, orb);
      fillStroke(cr_, c.glow, c.outline, line_);
      ellipsePath(cr_, top.x - orb * 0.3, top.y - orb * 0.3, orb * 0.35, orb * 0.35);
      setColor(cr_, Rgba{1, 1, 1, 0.85});
      cairo_fill(cr_);
    } else if (f_.weapon == "hammer" || f_.weapon == "axe" || f_.weapon == "club") {
      const auto end = project(hand + dir * length);
      const auto butt = project(hand - dir * (f_.limb * 1.5));
      if (f_.weapon == "club") {
        const auto mid = project(hand + dir * (length * 0.55));
        strokeLine(butt, mid, f_.limb * 0.7 * s, c.wood);
        strokeLine(mid, end, f_.limb * 1.35 * s, c.wood.shade(0.1));
        // The thick outer stroke is the club's head, so the block below is skipped.
        return;
      }
      strokeLine(butt, end, f_.limb * 0.55 * s, c.wood);
      // The head: a block (hammer) or a crescent (axe) across the handle's end.
      const double dx = end.x - butt.x, dy = end.y - butt.y;
      const double len = std::max(1e-6, std::hypot(dx, dy));
      // (ux, uy) runs along the handle on screen and (px, py) across it, so the head follows the
      // handle at whatever angle it is drawn.
      const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
      const double hw = f_.limb * (f_.weapon == "hammer" ? 1.9 : 1.6) * s;
      const double hd = f_.limb * (f_.weapon == "hammer" ? 1.1 : 0.8) * s;
      cairo_new_path(cr_);
      if (f_.weapon == "hammer") {
        cairo_move_to(cr_, end.x + px * hw - ux * hd, end.y + py * hw - uy * hd);
        cairo_line_to(cr_, end.x + px * hw + ux * hd, end.y + py * hw + uy * hd);
        cairo_line_to(cr_, end.x - px * hw + ux * hd, end.y - py * hw + uy * hd);
        cairo_line_to(cr_, end.x - px * hw - ux * hd, end.y - py * hw - uy * hd);
      } else {
        cairo_move_to(cr_, end.x - ux * hd * 0.5, end.y - uy * hd * 0.5);
        // The blade stands out on one side of the handle. Both control points lie 1.1 hw out and a
        // cubic reaches three quarters of that, so the edge bulges to about 0.83 hw.
        cairo_curve_to(cr_, end.x + px * hw * 1.1, end.y + py * hw * 1.1,
                       end.x + px * hw * 1.1 - ux * hd * 2.5, end.y + py * hw * 1.1 - uy * hd * 2.5,
                       end.x - ux * hd * 2.4, end.y - uy * hd * 2.4);
      }
      cairo_close_path(cr_);
      fillStroke(cr_, c.metal, c.outline, line_);
    }
  }

  // The same two passes as limb, for points already projected and a width in pixels. The line cap
  // is left as the context has it.
  void strokeLine(const ScreenPoint& a, const ScreenPoint& b, double width, const Rgba& color) {
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    setColor(cr_, f_.colors.outline);
    cairo_set_line_width(cr_, width + 2 * line_);
    cairo_stroke(cr_);
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    setColor(cr_, color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }

  void glowAt(double x, double y, double radius, const Rgba& color, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr_, g);
    ellipsePath(cr_, x, y, radius, radius);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this gives up just the one from the
    // create call.
    cairo_pattern_destroy(g);
  }

  // Layers go from back to front: ears or horns, the bare head, hair, face, then the remaining
  // headgear. Lean and twist move the head's centre but do not turn it; the view's yaw alone
  // decides where it faces.
  void head(const V3& centre) {
    const auto& c = f_.colors;
    const auto h = project(centre);
    const double rx = f_.head * view_.scale, ry = rx * kActorSquash;
    const double yaw = view_.yaw * kDeg;
    const double fx = std::sin(yaw), fz = std::cos(yaw);  // facing in world
    const bool skull = f_.headgear == "skull";

    if (f_.headgear == "ears") {
      // Long pointed ears, behind the head.
      for (int side : {-1, 1}) {
        // The pair closes up as the head turns sideways; the floor of 0.25 keeps the ears apart at
        // yaw 90, where fz is 0.
        const double ex = h.x + side * rx * std::max(0.25, std::abs(fz)) * 0.9 - fx * rx * 0.15;
        cairo_move_to(cr_, ex, h.y - ry * 0.25);
        cairo_line_to(cr_, ex + side * rx * 0.95 * std::max(0.3, std::abs(fz)), h.y - ry * 0.75);
        cairo_line_to(cr_, ex, h.y + ry * 0.25);
        cairo_close_path(cr_);
        fillStroke(cr_, c.skin.shade(-0.1), c.outline, line_);
      }
    }
    if (f_.headgear == "horns" || f_.headgear == "helmet") {
      for (int side : {-1, 1}) {
        // Horns are drawn before the head so that its ellipse hides their roots.
        const double hx = h.x + side * rx * 0.7 * std::max(0.3, std::abs(fz));
        const double hy = h.y - ry * 0.45;
        const double dir = side * std::max(0.35, std::abs(fz));
        cairo_move_to(cr_, hx - dir * rx * 0.15, hy + ry * 0.1);
        cairo_curve_to(cr_, hx + dir * rx * 0.7, hy - ry * 0.1, hx + dir * rx * 0.9, hy - ry * 0.7,
                       hx + dir * rx * 0.6, hy - ry * 1.15);
        cairo_curve_to(cr_, hx + dir * rx * 0.5, hy - ry * 0.6, hx + dir * rx * 0.2, hy - ry * 0.35,
                       hx - dir * rx * 0.05, hy - ry * 0.3);
        cairo_close_path(cr_);
        fillStroke(cr_, f_.headgear == "helmet" ? Rgba{0.95, 0.92, 0.82, 1} : c.accent, c.outline,
                   line_);
      }
    }

    ellipsePath(cr_, h.x, h.y, rx, ry);
    fillStroke(cr_, c.skin, c.outline, line_);

    // Hair (or hood) covers the back and the top; the face shows where it faces us.
    cairo_save(cr_);
    // Pulled in by half the outline so the hair stops at its inner edge. A clip can only be
    // narrowed, so the save and restore are what bring the full canvas back.
    ellipsePath(cr_, h.x, h.y, rx - line_ * 0.5, ry - line_ * 0.5);
    cairo_clip(cr_);
    const double front = std::max(0.0, fz);
    if (!skull && f_.headgear != "cap") {
      const Rgba hair =
          f_.headgear == "hood" ? c.accent : (f_.headgear == "helmet" ? c.metal : c.hair);
      // A smaller value hides more of the face. From the front the patch is lifted by cover + 0.05
      // vertical radii, so it ends 0.42 radii below the centre for hair, 0.57 for a helmet and
      // 0.77 for a hood. From behind, front is 0 and it covers nearly the whole head.
      const double cover = f_.headgear == "helmet" ? 0.40 : (f_.headgear == "hood" ? 0.2 : 0.55);
      ellipsePath(cr_, h.x - fx * rx * 0.62, h.y - ry * cover * front - ry * 0.05, rx * 1.02,
                  ry * 1.02);
      setColor(cr_, hair);
      cairo_fill(cr_);
    }
    cairo_restore(cr_);
    if (f_.headgear == "helmet") {
      // A rim across the brow.
      cairo_save(cr_);
      ellipsePath(cr_, h.x, h.y, rx, ry);
      cairo_clip(cr_);
      cairo_set_line_width(cr_, ry * 0.2);
      setColor(cr_, c.accent);
      cairo_move_to(cr_, h.x - rx, h.y - ry * 0.1 - ry * 0.25 * front);
      cairo_line_to(cr_, h.x + rx, h.y - ry * 0.1 - ry * 0.25 * front);
      cairo_stroke(cr_);
      cairo_restore(cr_);
    }
    // The helmet's rim is clipped at the ellipse itself and so runs over the inner half of the
    // outline; this stroke restores it.
    ellipsePath(cr_, h.x, h.y, rx, ry);
    setColor(cr_, c.outline);
    cairo_set_line_width(cr_, line_);
    cairo_stroke(cr_);

    // Eyes on the front half of the head.
    for (int side : {-1, 1}) {
      const V3 eyeLocal{side * f_.head * 0.38, f_.head * 0.02, f_.head * 0.88};
      const V3 eye = centre + eyeLocal;
      const V3 w = toWorld(eyeLocal);
      // Leaves out eyes that have turned away. At yaw 90 the right eye has a depth of 0.38 head
      // radii and is drawn, while the left has -0.38 and is skipped.
      if (w.z < f_.head * 0.2) continue;
      const auto e = project(eye);
      const double er = std::max(1.4, f_.head * view_.scale * (skull ? 0.2 : 0.14));
      if (skull) {
        ellipsePath(cr_, e.x, e.y, er, er * 1.1);
        setColor(cr_, c.outline);
        cairo_fill(cr_);
        ellipsePath(cr_, e.x, e.y, er * 0.4, er * 0.4);
        setColor(cr_, c.glow);
        cairo_fill(cr_);
      } else {
        ellipsePath(cr_, e.x, e.y, er * 0.95, er * 1.25);
        setColor(cr_, Rgba{1, 1, 1, 1});
        cairo_fill(cr_);
        ellipsePath(cr_, e.x + fx * er * 0.3, e.y + er * 0.1, er * 0.6, er * 0.8);
        setColor(cr_, c.eyes);
        cairo_fill(cr_);
      }
    }
    // The limit is a yaw of about 72 degrees to either side; the mouth also shortens with fz on
    // the way there.
    if (fz > 0.3 && !skull) {
      // Mouth.
      const auto m = project(centre + V3{0, -f_.head * 0.45, f_.head * 0.85});
      cairo_move_to(cr_, m.x - rx * 0.18 * fz, m.y);
      cairo_line_to(cr_, m.x + rx * 0.18 * fz, m.y);
      setColor(cr_, c.outline);
      cairo_set_line_width(cr_, std::max(1.0, line_ * 0.8));
      cairo_stroke(cr_);
    }

    if (f_.headgear == "headband") {
      cairo_save(cr_);
      // Wider than the head by line_, so the band covers the outline as well.
      ellipsePath(cr_, h.x, h.y, rx + line_, ry + line_);
      cairo_clip(cr_);
      setColor(cr_, c.accent);
      cairo_set_line_width(cr_, ry * 0.22);
      cairo_move_to(cr_, h.x - rx * 1.1, h.y - ry * 0.32);
      cairo_line_to(cr_, h.x + rx * 1.1, h.y - ry * 0.32);
      cairo_stroke(cr_);
      cairo_restore(cr_);
      // Tails flutter behind.
      const double bx = h.x - fx * rx * 0.95, by = h.y - ry * 0.32;
      // The tail points away from the facing and is cut to 0.4 of its length when the head looks
      // nearly straight at or away from the viewer.
      const double tail = (fx >= 0 ? -1 : 1) * (std::abs(fx) > 0.2 ? 1 : 0.4);
      cairo_move_to(cr_, bx, by);
      cairo_curve_to(cr_, bx + tail * rx * 0.6, by + ry * 0.1, bx + tail * rx * 0.9, by + ry * 0.5,
                     bx + tail * rx * 1.2, by + ry * 0.7);
      setColor(cr_, c.accent);
      cairo_set_line_width(cr_, ry * 0.15);
      cairo_stroke(cr_);
    } else if (f_.headgear == "hat") {
      // A wide brim and a tall cone with a bent tip.
      const double by = h.y - ry * 0.45;
      ellipsePath(cr_, h.x, by, rx * 1.55, ry * 0.42);
      fillStroke(cr_, c.accent, c.outline, line_);
      cairo_move_to(cr_, h.x - rx * 0.9, by);
      // The tip bends away from the facing: 0.7 rx to the left at yaw 90, 0.2 rx to the right from
      // the front. It stands 2.75 ry above the head's centre, so the canvas needs that much room.
      cairo_curve_to(cr_, h.x - rx * 0.6, by - ry * 1.2, h.x - rx * 0.1, by - ry * 1.8,
                     h.x - fx * rx * 0.9 + rx * 0.2, by - ry * 2.3);
      cairo_curve_to(cr_, h.x + rx * 0.3, by - ry * 1.6, h.x + rx * 0.6, by - ry * 1.0,
                     h.x + rx * 0.9, by);
      cairo_close_path(cr_);
      fillStroke(cr_, c.accent, c.outline, line_);
      cairo_move_to(cr_, h.x - rx * 0.86, by - ry * 0.18);
      cairo_line_to(cr_, h.x + rx * 0.86, by - ry * 0.18);
      setColor(cr_, c.glow);
      cairo_set_line_width(cr_, ry * 0.2);
      cairo_stroke(cr_);
    } else if (f_.headgear == "cap") {
      // A mushroom cap, much wider than the head, with spots.
      const double cy = h.y - ry * 0.35;
      cairo_new_path(cr_);
      cairo_move_to(cr_, h.x - rx * 2.3, cy + ry * 0.35);
      cairo_curve_to(cr_, h.x - rx * 2.4, cy - ry * 2.2, h.x + rx * 2.4, cy - ry * 2.2,
                     h.x + rx * 2.3, cy + ry * 0.35);
      cairo_curve_to(cr_, h.x + rx * 1.2, cy + ry * 0.7, h.x - rx * 1.2, cy + ry * 0.7,
                     h.x - rx * 2.3, cy + ry * 0.35);
      cairo_close_path(cr_);
      fillStroke(cr_, c.accent, c.outline, line_);
      const double spots[][3] = {
          {-1.2, -0.6, 0.35}, {0.2, -1.1, 0.4}, {1.3, -0.4, 0.3}, {-0.3, -0.2, 0.25}};
      for (const auto& sp : spots) {
        // Spots slide against the facing as the cap turns: at yaw 90 the one at -1.2 moves to
        // -1.8. Beyond 2.0 rx a spot would spill over the cap's edge, so it is left off.
        const double sx = h.x + (sp[0] - fx * 0.6) * rx, sy = cy + sp[1] * ry;
        if (std::abs(sx - h.x) > rx * 2.0) continue;
        ellipsePath(cr_, sx, sy, sp[2] * rx, sp[2] * ry);
        setColor(cr_, Rgba{1, 0.97, 0.9, 1});
        cairo_fill(cr_);
      }
    }
  }

  cairo_t* cr_;
  const FigureSpec& f_;
  const BipedPose& pose_;
  const FigureView& view_;
  double line_;
  std::vector<Part> parts_;
};

}  // namespace

// Screen y grows downwards. At yaw 0 and scale 100 a point one height up lands 75 pixels above the
// foot point, and one a full height towards the viewer lands 33.75 below it. The rotation is the
// one in toWorld; change both together.
ScreenPoint projectPoint(const FigureView& view, double lx, double ly, double lz) {
  const double y = view.yaw * kDeg;
  const double wx = -std::cos(y) * lx + std::sin(y) * lz;
  const double wz = std::sin(y) * lx + std::cos(y) * lz;
  return {view.footX + wx * view.scale,
          view.footY - (ly - kDepthSlant * wz) * view.scale * kActorSquash, wz};
}

void drawShadow(cairo_t* cr, const FigureView& view, double width, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.7, 0, 0, 0, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
  cairo_save(cr);
  cairo_translate(cr, view.footX, view.footY);
  cairo_scale(cr, width / 2, width * 0.16);
  // The pattern takes the transform in force when it is set, so this must follow the scaling. The
  // unit circle then becomes an ellipse: a width of 100 gives half axes of 50 and 16.
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(g);
}

// Paints the figure alone. drawShadow is a separate call and has to come first to lie under the
// feet.
void drawBiped(cairo_t* cr, const FigureSpec& figure, const BipedPose& pose,
               const FigureView& view) {
  BipedPainter(cr, figure, pose, view).paint();
}

}  // namespace assetgen

#include "tools/assetgen/actor_frames.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/creature_painters.h"
#include "tools/assetgen/figure_rig.h"

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;

double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// Frame i of n as a time 0 … 1, held on `unique` distinct steps so that repeated
// frames come out pixel-identical and share one rectangle in the atlas.
double heldTime(int i, int n, int unique) {
  if (n <= 1) return 0.0;
  const int u = std::min(n, unique);
  const double t = static_cast<double>(i) / (n - 1);
  return std::round(t * (u - 1)) / (u - 1);
}

struct Pose {
  BipedPose biped;
  CreaturePose creature;
  double yawTurn = 0.0;  // added to the facing (spins)
};

// Effects drawn on top of the figure, in picture space around the body centre.
struct Overlay {
  std::function<void(cairo_t*, double cx, double cy)> draw;
};

BipedPose restPose(const FigureSpec& f, double breath) {
  BipedPose p;
  p.bob = -0.006 * breath;
  p.lean = 2 * breath;
  p.armLeft = {-86 + 3 * breath, -10, 12};
  p.legRight = {-90, 3, 0};
  p.legLeft = {-90, -3, 0};
  if (f.weapon == "staff") {
    p.armRight = {-60, 12, 45};
    p.weaponPitch = 86;
  } else if (f.weapon == "hammer" || f.weapon == "axe") {
    p.armRight = {-35, 18, 110};
    p.weaponPitch = 115;
    p.weaponYaw = 10;
  } else {
    p.armRight = {-78 - 2 * breath, 12, 30};
    p.weaponPitch = 55;
  }
  return p;
}

BipedPose walkPose(const FigureSpec& f, double phase) {
  BipedPose p = restPose(f, 0);
  const double s = std::sin(2 * M_PI * phase), c = std::cos(2 * M_PI * phase);
  p.legRight = {-90 + 30 * s, 3, 45 * std::max(0.0, c)};
  p.legLeft = {-90 - 30 * s, -3, 45 * std::max(0.0, -c)};
  p.armLeft = {-90 - 26 * s, -10, 20};
  p.armRight.pitch += 10 * s;
  p.bob = 0.02 * (1 - std::abs(s)) - 0.01;
  p.lean = 6;
  return p;
}

struct AttackKey {
  double t, armP, armY, bend, wP, wY, lean, twist, bob, glow, spin;
};

std::vector<AttackKey> attackKeys(const std::string& style) {
  if (style == "sweep") {
    return {{0, 0, 110, 30, 5, 120, 0, 45, 0, 0, 0},
            {0.3, 5, 125, 20, 5, 130, -3, 55, 0, 0, 0},
            {0.65, 0, -40, 0, 0, -50, 8, -35, 0, 0, 0},
            {1, -5, -70, 15, -10, -80, 5, -50, 0, 0, 0}};
  }
  if (style == "rising") {
    return {{0, -70, 10, 20, -75, 0, 10, 10, -0.03, 0, 0},
            {0.3, -85, 15, 25, -95, 5, 12, 15, -0.04, 0, 0},
            {0.65, 120, 0, 0, 100, 0, -10, -5, 0.03, 0, 0},
            {1, 140, -10, 10, 120, 0, -12, -10, 0.01, 0, 0}};
  }
  if (style == "thrust") {
    return {{0, -10, 10, 100, 5, 0, -6, 10, 0, 0, 0},
            {0.35, -5, 20, 125, 0, 5, -10, 22, 0, 0, 0},
            {0.6, 5, 0, 0, 2, 0, 22, -15, 0, 0, 0},
            {1, 0, 0, 10, 0, 0, 15, -10, 0, 0, 0}};
  }
  if (style == "slam") {
    return {{0, 100, 0, 30, 120, 0, -5, 0, 0, 0, 0},
            {0.4, 170, 0, 10, 175, 0, -15, 0, 0.08, 0, 0},
            {0.65, -20, 0, 0, -30, 0, 30, 0, -0.03, 0, 0},
            {1, -35, 0, 5, -50, 0, 32, 0, -0.04, 0, 0}};
  }
  if (style == "spin") {
    return {{0, 0, 100, 20, 0, 110, 0, 30, 0, 0, 0},
            {0.2, 0, 95, 5, 0, 100, 5, 20, 0.02, 0, 0},
            {0.8, 0, 90, 0, 0, 95, 5, 0, 0.02, 0, 360},
            {1, -20, 40, 10, -20, 40, 5, -10, 0, 0, 360}};
  }
  if (style == "cast") {
    return {{0, -40, 10, 70, 70, 0, -2, 10, 0, 0.2, 0},
            {0.4, -10, 5, 50, 80, -5, -5, 15, 0, 0.6, 0},
            {0.6, 15, 0, 10, 35, 0, 10, -5, 0, 1.0, 0},
            {1, 5, 0, 20, 50, 0, 5, 0, 0, 0.3, 0}};
  }
  // "slash": over the shoulder and down across the front.
  return {{0, 130, 20, 20, 150, 10, -8, 25, 0, 0, 0},
          {0.35, 150, 10, 10, 170, 0, -12, 30, 0.01, 0, 0},
          {0.6, 10, -10, 0, -5, -15, 14, -10, 0, 0, 0},
          {1, -40, -25, 10, -45, -30, 10, -25, 0, 0, 0}};
}

AttackKey sampleKeys(const std::vector<AttackKey>& keys, double t) {
  if (t <= keys.front().t) return keys.front();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const double u = smooth((t - a.t) / (b.t - a.t));
      return {t,
              lerp(a.armP, b.armP, u),
              lerp(a.armY, b.armY, u),
              lerp(a.bend, b.bend, u),
              lerp(a.wP, b.wP, u),
              lerp(a.wY, b.wY, u),
              lerp(a.lean, b.lean, u),
              lerp(a.twist, b.twist, u),
              lerp(a.bob, b.bob, u),
              lerp(a.glow, b.glow, u),
              lerp(a.spin, b.spin, u)};
    }
  }
  return keys.back();
}

// Picture-space direction of a ground angle (counter-clockwise from +x, y up).
void groundDir(double angleDeg, double& dx, double& dy) {
  dx = std::cos(angleDeg * kDeg);
  dy = -std::sin(angleDeg * kDeg) * kActorSquash;
}

// A crescent on the ground plane between radii r0 and r1, from angle a0 to a1.
void crescent(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1,
              const Rgba& color, double alpha) {
  if (std::abs(a1 - a0) < 1) return;
  const int steps = 24;
  cairo_new_path(cr);
  for (int i = 0; i <= steps; ++i) {
    const double a = lerp(a0, a1, static_cast<double>(i) / steps);
    const double r = r1;
    double dx, dy;
    groundDir(a, dx, dy);
    if (i == 0)
      cairo_move_to(cr, cx + dx * r, cy + dy * r);
    else
      cairo_line_to(cr, cx + dx * r, cy + dy * r);
  }
  // The inner edge comes back closest to the body in the middle: the blade's edge is
  // thickest there.
  for (int i = steps; i >= 0; --i) {
    const double a = lerp(a0, a1, static_cast<double>(i) / steps);
    const double mid = std::sin(M_PI * i / steps);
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
  ellipsePath(cr, cx, cy, r, r * kActorSquash);
  cairo_set_line_width(cr, width * 0.35);
  setColor(cr, Rgba{1, 1, 1, alpha});
  cairo_stroke(cr);
}

class ActorPainter {
 public:
  explicit ActorPainter(const FigureSpec& f) : f_(f), canvas_(actorCanvas(f)) {}

  engine::Image draw(double yaw, const Pose& pose, const std::vector<Overlay>& under,
                     const std::vector<Overlay>& over) const {
    Canvas canvas(canvas_.width, canvas_.height);
    cairo_t* cr = canvas.cr();
    const double cx = canvas_.footX, cy = canvas_.footY - canvas_.scale * kActorSquash * 0.5;
    FigureView view{yaw + pose.yawTurn, canvas_.footX, canvas_.footY, canvas_.scale};
    drawShadow(cr, view, f_.width * (f_.style == "beast" ? 1.2 : 0.9) * (1 - pose.creature.lift));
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

  const ActorCanvas& canvas() const { return canvas_; }
  const FigureSpec& figure() const { return f_; }

 private:
  const FigureSpec& f_;
  ActorCanvas canvas_;
};

// Tints every visible pixel towards `tint` by `amount` (the hit flash).
void flash(engine::Image& image, const Rgba& tint, double amount) {
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    for (int ch = 0; ch < 3; ++ch) {
      const double t = ch == 0 ? tint.r : (ch == 1 ? tint.g : tint.b);
      const double v = image.pixels[i + ch] / 255.0;
      image.pixels[i + ch] = static_cast<std::uint8_t>(std::lround(lerp(v, t, amount) * 255));
    }
  }
}

// Rotates the picture about the feet and fades it: the body falls over.
engine::Image collapse(const engine::Image& image, const ActorCanvas& canvas, double angleDeg,
                       double squash, double alpha) {
  Canvas source = canvasFromImage(image);
  Canvas out(image.width, image.height);
  cairo_t* cr = out.cr();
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

std::vector<TrimmedFrame> nameFrames(const std::string& base, std::vector<engine::Image> images) {
  std::vector<TrimmedFrame> frames;
  for (std::size_t i = 0; i < images.size(); ++i) {
    frames.push_back(trimFrame(base + "_" + std::to_string(i + 1) + ".png", images[i]));
  }
  return frames;
}

bool isBiped(const FigureSpec& f) {
  return f.style == "biped";
}

Pose walkFramePose(const FigureSpec& f, double phase) {
  Pose p;
  if (isBiped(f)) {
    p.biped = walkPose(f, phase);
  } else if (f.style == "blob") {
    const double s = std::sin(2 * M_PI * phase);
    p.creature.phase = phase;
    p.creature.lift = 0.1 * std::max(0.0, s);
    p.creature.squash = s > 0 ? 1 + 0.12 * s : 1 + 0.18 * s;
  } else if (f.style == "flyer") {
    p.creature.phase = phase;
    p.creature.lift = 0.1 + 0.035 * std::sin(2 * M_PI * phase);
    p.creature.squash = 1 + 0.04 * std::sin(2 * M_PI * phase);
  } else {
    p.creature.phase = phase;
    p.creature.lift = 0.015 * std::abs(std::sin(2 * M_PI * phase));
  }
  return p;
}

std::vector<engine::Image> standFrames(const ActorPainter& painter, double yaw, int n) {
  std::vector<engine::Image> out;
  for (int i = 0; i < n; ++i) {
    // Breathing rises and falls once over the loop, on three distinct steps.
    const double t = heldTime(i < (n + 1) / 2 ? i : n - 1 - i, (n + 1) / 2, 3);
    Pose p;
    p.biped = restPose(painter.figure(), t);
    if (!isBiped(painter.figure())) p = walkFramePose(painter.figure(), 0.25 * t);
    out.push_back(painter.draw(yaw, p, {}, {}));
  }
  return out;
}

std::vector<engine::Image> walkFrames(const ActorPainter& painter, double yaw, int n) {
  // Eight or more frames hold two strides, so that the second repeats the first.
  const int cycle = n >= 8 && n % 2 == 0 ? n / 2 : n;
  std::vector<engine::Image> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(painter.draw(
        yaw, walkFramePose(painter.figure(), static_cast<double>(i % cycle) / cycle), {}, {}));
  }
  return out;
}

Pose hitPose(const FigureSpec& f, double recoil) {
  Pose p;
  if (isBiped(f)) {
    p.biped = restPose(f, 0);
    p.biped.lean = -20 * recoil;
    p.biped.bob = -0.02 * recoil;
    p.biped.armLeft = {-90 + 60 * recoil, -30 * recoil, 40};
    p.biped.armRight.pitch = -78 + 50 * recoil;
    p.biped.legRight.bend = 20 * recoil;
    p.biped.legLeft.bend = 20 * recoil;
  } else {
    p = walkFramePose(f, 0);
    p.creature.squash = 1 - 0.22 * recoil;
    p.creature.lean = -15 * recoil;
  }
  return p;
}

std::vector<engine::Image> hitFrames(const ActorPainter& painter, double yaw, int n) {
  // Four distinct pictures, the last two held: a white flash, a red one, the recoil.
  static const double recoil[] = {1.0, 0.85, 0.55, 0.55, 0.2, 0.2};
  static const double whiteness[] = {0.75, 0, 0, 0, 0, 0};
  static const double redness[] = {0, 0.35, 0, 0, 0, 0};
  std::vector<engine::Image> out;
  for (int i = 0; i < n; ++i) {
    const int k = std::min(5, i * 6 / std::max(1, n));
    auto image = painter.draw(yaw, hitPose(painter.figure(), recoil[k]), {}, {});
    if (whiteness[k] > 0) flash(image, Rgba{1, 1, 1, 1}, whiteness[k]);
    if (redness[k] > 0) flash(image, Rgba{1, 0.15, 0.1, 1}, redness[k]);
    out.push_back(std::move(image));
  }
  return out;
}

std::vector<engine::Image> dieFrames(const ActorPainter& painter, double yaw, int n) {
  std::vector<engine::Image> out;
  const FigureSpec& f = painter.figure();
  for (int i = 0; i < n; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 1.0;
    const double fall = smooth(t / 0.7);
    const double alpha = t < 0.45 ? 1.0 : lerp(1.0, 0.18, (t - 0.45) / 0.55);
    // Every facing falls the same way, and once the body lies fading on the ground
    // all facings show the same picture, so those frames share their rectangles.
    const double seen = t >= 0.5 ? variantYaw(3) : yaw;
    Pose p = hitPose(f, std::min(1.0, 0.3 + t));
    auto image = painter.draw(seen, p, {}, {});
    if (i == 0) flash(image, Rgba{1, 1, 1, 1}, 0.6);
    flash(image, Rgba{0.25, 0.2, 0.3, 1}, 0.45 * t);
    if (f.style == "blob") {
      out.push_back(collapse(image, painter.canvas(), 0, lerp(1.0, 0.25, fall), alpha));
    } else {
      out.push_back(collapse(image, painter.canvas(), -88 * fall, 1.0, alpha));
    }
  }
  return out;
}

BipedPose attackBiped(const FigureSpec& f, const AttackKey& k) {
  BipedPose p = restPose(f, 0);
  p.armRight = {k.armP, k.armY, k.bend};
  p.weaponPitch = k.wP;
  p.weaponYaw = k.wY;
  p.lean = k.lean;
  p.twist = k.twist;
  p.bob = k.bob;
  p.weaponGlow = k.glow;
  p.armLeft = {-55, -25, 50};
  p.legRight = {-80, 8, 10};
  p.legLeft = {-102, -8, 12};
  return p;
}

std::vector<engine::Image> attackFrames(const ActorPainter& painter, int variant, int step, int n) {
  const FigureSpec& f = painter.figure();
  const ReachSpec reach = step - 1 < static_cast<int>(f.attacks.size())
                              ? f.attacks[static_cast<std::size_t>(step - 1)]
                              : ReachSpec{"slash", 0, 120, 70, 110};
  const auto keys = attackKeys(reach.style);
  const double yaw = variantYaw(variant);
  const double facing = variantAngle(variant);
  const Rgba trail = f.colors.glow;
  const double power = 0.8 + 0.1 * step;
  std::vector<engine::Image> out;
  for (int i = 0; i < n; ++i) {
    // Four distinct pictures per swing: wind-up, wind-up peak, the strike with its
    // trail, the follow-through; longer attacks hold them.
    const double t = heldTime(i, n, 4);
    const AttackKey k = sampleKeys(keys, t);
    Pose p;
    p.biped = attackBiped(f, k);
    p.yawTurn = k.spin;
    std::vector<Overlay> under, over;
    const double R = reach.reach, r0 = std::max(reach.start, R * 0.35);
    if (reach.style == "thrust" && t >= 0.45 && t <= 0.85) {
      const double u = smooth((t - 0.45) / 0.25);
      over.push_back({[=](cairo_t* cr, double cx, double cy) {
        double dx, dy;
        groundDir(facing, dx, dy);
        const double near = r0, far = lerp(r0, R, u);
        cairo_move_to(cr, cx + dx * near, cy + dy * near);
        cairo_line_to(cr, cx + dx * far, cy + dy * far);
        setColor(cr, trail.withAlpha(0.55));
        cairo_set_line_width(cr, reach.farWidth * 0.22);
        cairo_stroke(cr);
        glow(cr, cx + dx * far, cy + dy * far, reach.farWidth * 0.35,
             reach.farWidth * 0.35 * kActorSquash, trail, 0.9);
      }});
    } else if (reach.style == "slam" && t >= 0.6) {
      const double u = smooth((t - 0.6) / 0.4);
      under.push_back({[=](cairo_t* cr, double cx, double cy) {
        double dx, dy;
        groundDir(facing, dx, dy);
        const double d = (r0 + R) / 2;
        const double gx = cx + dx * d,
                     gy = cy + dy * d + painter.canvas().scale * kActorSquash * 0.35;
        glow(cr, gx, gy, (R - r0) * 0.6 * (0.6 + u), (R - r0) * 0.6 * (0.6 + u) * kActorSquash,
             trail, 0.8 * (1 - 0.6 * u));
        ring(cr, gx, gy, (R - r0) * 0.5 * (0.5 + u), 6, trail, 0.8 * (1 - u * 0.7));
      }});
    } else if (reach.style == "spin" && t >= 0.2 && t <= 0.9) {
      const double u = (t - 0.2) / 0.7;
      under.push_back({[=](cairo_t* cr, double cx, double cy) {
        crescent(cr, cx, cy, r0, R, facing + 360 * u - 160, facing + 360 * u, trail, 0.75);
      }});
    } else if (reach.style == "cast" && t >= 0.45 && t <= 0.8) {
      const double u = smooth((t - 0.45) / 0.35);
      over.push_back({[=](cairo_t* cr, double cx, double cy) {
        double dx, dy;
        groundDir(facing, dx, dy);
        const double d = lerp(f.width * 0.5, f.width * 0.9, u);
        const double size = (14 + 6 * step) * (1 - 0.5 * u);
        glow(cr, cx + dx * d, cy + dy * d, size * 1.6, size * 1.6, trail, 0.9);
        for (int ray = 0; ray < 8; ++ray) {
          const double a = ray * M_PI / 4 + u;
          cairo_move_to(cr, cx + dx * d, cy + dy * d);
          cairo_line_to(cr, cx + dx * d + std::cos(a) * size * 2.2,
                        cy + dy * d + std::sin(a) * size * 2.2);
        }
        setColor(cr, Rgba{1, 1, 1, 0.8});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }});
    } else if ((reach.style == "slash" || reach.style == "sweep" || reach.style == "rising") &&
               t >= 0.4 && t <= 0.85) {
      const double u = smooth((t - 0.4) / 0.3);
      const double fade = t > 0.7 ? 1 - (t - 0.7) / 0.2 : 1.0;
      const double span = reach.style == "sweep" ? 80 : 60;
      const double dirSign = reach.style == "rising" ? -1 : 1;
      under.push_back({[=](cairo_t* cr, double cx, double cy) {
        const double a0 = facing + dirSign * span;
        const double a1 = lerp(a0, facing - dirSign * span, u);
        crescent(cr, cx, cy, r0, R, std::min(a0, a1), std::max(a0, a1), trail, 0.85 * fade * power);
      }});
    }
    out.push_back(painter.draw(yaw, p, under, over));
  }
  return out;
}

// Skills of heroes 1 and 2 run a wind-up, a loop of four pictures that repeats (so the
// repeats share their rectangles in the atlas) and a settle.
struct SkillPhase {
  int phase = 0;     // 0 wind-up, 1 loop, 2 settle
  double u = 0.0;    // progress through the wind-up or the settle, 0 … 1
  int loopStep = 0;  // 0 … 3 within the loop
};

SkillPhase skillPhase(int i, int n) {
  const int windUp = 3, settle = 2;
  if (i < windUp) return {0, (i + 1.0) / windUp, 0};
  if (i >= n - settle) return {2, (i - (n - settle) + 1.0) / settle, 0};
  return {1, 0, (i - windUp) % 4};
}

std::vector<engine::Image> skillFrames(const ActorPainter& painter, const std::string& action,
                                       int n) {
  const FigureSpec& f = painter.figure();
  const double R = f.skill.reach > 0 ? f.skill.reach : 250;
  const Rgba c = f.colors.glow;
  std::vector<engine::Image> out;
  for (int i = 0; i < n; ++i) {
    Pose p;
    p.biped = restPose(f, 0);
    std::vector<Overlay> under, over;
    if (f.name == "hero3" && action == "ji2") {
      // The spin: a quarter turn a frame, the weapon held out, a whirlwind around.
      p.yawTurn = 90.0 * i;
      p.biped.armRight = {-5, 90, 0};
      p.biped.weaponPitch = -5;
      p.biped.weaponYaw = 95;
      p.biped.armLeft = {-20, -90, 10};
      p.biped.lean = 8;
      under.push_back({[=](cairo_t* cr, double cx, double cy) {
        for (int k = 0; k < 3; ++k) {
          const double a = 90.0 * i + k * 120;
          crescent(cr, cx, cy + 10, R * 0.35, R * 0.85, a, a + 80, c, 0.6);
        }
        ring(cr, cx, cy + 20, R * 0.8, 5, c, 0.35);
      }});
    } else if (action == "ji1" && f.name == "hero3") {
      // Wind-up: crouch and raise the weapon behind the head while power gathers.
      const double u = smooth(n > 1 ? static_cast<double>(i) / (n - 1) : 1.0);
      p.biped.armRight = {lerp(-35, 160, u), 10, lerp(110, 10, u)};
      p.biped.weaponPitch = lerp(115, 175, u);
      p.biped.bob = -0.04 * u;
      p.biped.lean = -8 * u;
      p.biped.legRight = {-75, 12, 25 * u};
      p.biped.legLeft = {-105, -12, 25 * u};
      p.biped.weaponGlow = u;
      under.push_back({[=](cairo_t* cr, double cx, double cy) {
        glow(cr, cx, cy, R * 0.4 * (0.4 + u), R * 0.4 * (0.4 + u), c, 0.5 * u + 0.1);
      }});
    } else if (f.name == "hero2") {
      // A circle of runes under the mage, then columns of light.
      const SkillPhase ph = skillPhase(i, n);
      const double raise = ph.phase == 0 ? smooth(ph.u) : 1.0;
      const double fade = ph.phase == 2 ? 1 - 0.7 * ph.u : 1.0;
      const int k = ph.loopStep;
      p.biped.armRight = {lerp(-60, 150, raise), 5, lerp(45, 5, raise)};
      p.biped.weaponPitch = lerp(86, 95, raise);
      p.biped.armLeft = {lerp(-86, 120, raise), -20, 10};
      p.biped.weaponGlow = raise * fade;
      under.push_back({[=](cairo_t* cr, double cx, double) {
        const double gy = painter.canvas().footY;
        const double rr = R * 0.9 * (0.4 + 0.6 * raise);
        ring(cr, cx, gy, rr, 4, c, 0.8 * fade);
        ring(cr, cx, gy, rr * 0.7, 3, c, 0.6 * fade);
        // Six runes a sixth of a turn apart step a quarter of that a frame: the loop of
        // four pictures turns them on seamlessly.
        for (int r = 0; r < 6; ++r) {
          const double a = (r * 60 + k * 15) * kDeg;
          const double x = cx + std::cos(a) * rr * 0.85,
                       y = gy + std::sin(a) * rr * 0.85 * kActorSquash;
          glow(cr, x, y, 12, 12 * kActorSquash, c, 0.9 * fade);
        }
      }});
      if (ph.phase == 1) {
        over.push_back({[=](cairo_t* cr, double cx, double cy) {
          for (int b = 0; b < 3; ++b) {
            const double a = (b * 120 + k * 30) * kDeg;
            const double x = cx + std::cos(a) * R * 0.6, y = cy + std::sin(a) * R * 0.35;
            cairo_rectangle(cr, x - 7, y - R * 0.8, 14, R * 0.8);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y - R * 0.8, 0, y);
            cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.75);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
          }
        }});
      }
    } else {
      // The whirl of the swordsman: gather, turns with a ring of blades, settle.
      const SkillPhase ph = skillPhase(i, n);
      if (ph.phase == 0) {
        const double u = smooth(ph.u);
        p.biped.armRight = {lerp(-78, 150, u), 5, 10};
        p.biped.weaponPitch = lerp(55, 95, u);
        p.biped.bob = -0.03 * u;
        p.biped.weaponGlow = u;
      } else if (ph.phase == 1) {
        const double a = 90.0 * ph.loopStep;
        p.yawTurn = a;
        p.biped.armRight = {0, 90, 0};
        p.biped.weaponPitch = 0;
        p.biped.weaponYaw = 95;
        p.biped.armLeft = {-10, -90, 10};
        p.biped.bob = 0.02;
        under.push_back({[=](cairo_t* cr, double cx, double cy) {
          crescent(cr, cx, cy, R * 0.3, R, a - 200, a, c, 0.8);
          ring(cr, cx, cy, R, 6, c, 0.5);
        }});
      } else {
        const double u = ph.u;
        p.biped.armRight = {lerp(-20, -78, u), 20, 30};
        p.biped.weaponPitch = lerp(20, 55, u);
        under.push_back({[=](cairo_t* cr, double cx, double cy) {
          ring(cr, cx, cy, R * (1.0 + 0.1 * u), 6 * (1 - u) + 1, c, 0.5 * (1 - u));
        }});
      }
    }
    out.push_back(painter.draw(0, p, under, over));
  }
  return out;
}

}  // namespace

ActorCanvas actorCanvas(const FigureSpec& f) {
  double reach = f.width * 0.7;
  for (const auto& a : f.attacks) reach = std::max(reach, a.reach + a.farWidth * 0.3);
  reach = std::max(reach, f.skill.reach * 1.2);
  const double h = f.height * kActorSquash;
  ActorCanvas c;
  c.width = 2 * static_cast<int>(std::ceil(std::max(reach, f.height * 0.6) + 24));
  c.height = 2 * static_cast<int>(std::ceil(std::max(h * 0.75, reach * kActorSquash) + 40));
  c.footX = c.width / 2.0;
  c.footY = c.height / 2.0 + h / 2;
  c.scale = f.height;
  return c;
}

double variantYaw(int variant) {
  static const double yaw[] = {0, 180, 135, 90, 45, 0};
  return variant >= 1 && variant <= 5 ? yaw[variant] : 0;
}

double variantAngle(int variant) {
  static const double angle[] = {-90, 90, 45, 0, -45, -90};
  return variant >= 1 && variant <= 5 ? angle[variant] : -90;
}

std::vector<TrimmedFrame> renderActorAnimation(const FigureSpec& figure, const std::string& action,
                                               int variant, int frameCount) {
  ActorPainter painter(figure);
  const double yaw = variantYaw(variant);
  const std::string base =
      figure.name + "_" + action + (variant > 0 ? std::to_string(variant) : std::string());
  if (action == "zhan") return nameFrames(base, standFrames(painter, yaw, frameCount));
  if (action == "pao") return nameFrames(base, walkFrames(painter, yaw, frameCount));
  if (action == "shang") return nameFrames(base, hitFrames(painter, yaw, frameCount));
  if (action == "die") return nameFrames(base, dieFrames(painter, yaw, frameCount));
  if (action.size() == 5 && action.rfind("gong", 0) == 0 && isBiped(figure)) {
    const int step = action[4] - 'a' + 1;
    if (step >= 1 && step <= 5)
      return nameFrames(base, attackFrames(painter, variant, step, frameCount));
  }
  if ((action == "ji1" || action == "ji2") && isBiped(figure)) {
    return nameFrames(base, skillFrames(painter, action, frameCount));
  }
  return {};
}

TrimmedFrame renderPortrait(const FigureSpec& figure, int size) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  const double r = size / 2.0 - 2;
  ellipsePath(cr, size / 2.0, size / 2.0, r, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
  const Rgba top = figure.colors.glow.shade(0.3), bottom = figure.colors.top.shade(-0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  ellipsePath(cr, size / 2.0, size / 2.0, r, r);
  cairo_clip(cr);
  // Head and shoulders: the figure drawn large with its feet far below the picture,
  // stretched back to true proportions (the HUD does not stretch it).
  const double scale = size * 0.38 / figure.head / 1.0 * 0.5;
  cairo_scale(cr, 1, 1 / kActorSquash);
  FigureView view{20, size / 2.0, (size * 0.42 + (1 - figure.head) * scale) * kActorSquash, scale};
  BipedPose pose = restPose(figure, 0);
  pose.armRight = {-90, 20, 0};
  pose.armLeft = {-90, -20, 0};
  pose.weaponPitch = 70;
  drawBiped(cr, figure, pose, view);
  cairo_restore(cr);
  ellipsePath(cr, size / 2.0, size / 2.0, r, r);
  cairo_set_line_width(cr, 4);
  setColor(cr, Rgba{0.98, 0.82, 0.3, 1});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, Rgba{0.2, 0.12, 0.05, 1});
  cairo_stroke(cr);
  return trimFrame(figure.name + "_touxiang.png", canvas.toImage());
}

}  // namespace assetgen

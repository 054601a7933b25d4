#include "tools/assetgen/hero_moves.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/assetgen/actor_poses.h"
#include "tools/assetgen/collision_data.h"

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;
// The game shows every attack frame for 0.1 s.
constexpr double kAttackFrameSeconds = 0.1;

// The weapon arm, the weapon and the body at one moment of a swing.
struct SwingKey {
  double armP, armY, bend, wP, wY, lean, twist, bob, glow, spin;
};

// The two moments of each attack style that its pictures show: the wind-up at its peak
// and the strike itself.
struct SwingKeys {
  SwingKey windUp;
  SwingKey strike;
};

SwingKeys swingKeys(const std::string& style) {
  if (style == "sweep") {
    // The strike shows the blade halfway across, out in front.
    return {{5, 125, 20, 5, 130, -3, 55, 0, 0, 0}, {0, -8, 0, 0, -12, 8, -15, 0, 0, 0}};
  }
  if (style == "rising") {
    // Up from below and out in front: the blade ends raised towards the facing.
    return {{-85, 15, 25, -95, 5, 12, 15, -0.04, 0, 0}, {30, 0, 0, 15, 0, -6, -5, 0.03, 0, 0}};
  }
  if (style == "thrust") {
    return {{-5, 20, 125, 0, 5, -10, 22, 0, 0, 0}, {5, 0, 0, 2, 0, 15, 0, 0, 0, 0}};
  }
  if (style == "slam") {
    // The strike shows the weapon come down level with the body, out in front.
    return {{170, 0, 10, 175, 0, -15, 0, 0.08, 0, 0}, {0, 0, 0, 15, 0, 15, 0, -0.03, 0, 0}};
  }
  if (style == "spin") {
    // The strike shows the turn completed, the weapon swung round to the front.
    return {{0, 95, 5, 0, 100, 5, 20, 0.02, 0, 0}, {0, 15, 0, 0, 20, 5, 0, 0.02, 0, 360}};
  }
  if (style == "cast") {
    return {{-10, 5, 50, 80, -5, -5, 15, 0, 0.6, 0}, {15, 0, 10, 35, 0, 10, -5, 0, 1.0, 0}};
  }
  // "slash": over the shoulder and down across the front.
  return {{150, 10, 10, 170, 0, -12, 30, 0.01, 0, 0}, {10, -10, 0, -5, -15, 14, -10, 0, 0, 0}};
}

Pose swingPose(const FigureSpec& f, const SwingKey& k) {
  Pose p;
  p.biped = guardPose(f);
  p.biped.armRight = {k.armP, k.armY, k.bend};
  p.biped.weaponPitch = k.wP;
  p.biped.weaponYaw = k.wY;
  p.biped.lean = k.lean;
  p.biped.twist = k.twist;
  p.biped.bob = k.bob;
  p.biped.weaponGlow = k.glow;
  p.yawTurn = k.spin;
  return p;
}

// The reach polygon of facing `variant` (the unmirrored facings 1 to 5 are directions
// 0 to 4) as a path in picture space around the actor's position (cx, cy): the game
// stretches pictures 4/3 upwards, so scene y is 3/4 as many pixels.
void reachPath(cairo_t* cr, const ReachSpec& reach, int variant, double cx, double cy) {
  const Quad q = reachQuad(reach, variant - 1);
  cairo_new_path(cr);
  for (const auto& [x, y] : q) cairo_line_to(cr, cx + x, cy - y * kActorSquash);
  cairo_close_path(cr);
}

// What the strike leaves in the air: the blade's trail, the thrust's streak, the
// hammer's shock ring, the spell's burst. It is drawn around the actor's position (the
// canvas centre, the point the hit test places the polygon at) and clipped to the
// polygon, so what the strike shows is what it reaches.
Overlay strikeTrail(const ActorPainter& painter, const ReachSpec& reach, int variant, int step,
                    bool& under) {
  const FigureSpec& f = painter.figure();
  const double facing = variantAngle(variant);
  const Rgba trail = f.colors.glow;
  const double power = 0.8 + 0.1 * step;
  const double R = reach.reach, r0 = std::max(reach.start, R * 0.35);
  const double cx = painter.canvas().width / 2.0, cy = painter.canvas().height / 2.0;
  under = reach.style != "thrust" && reach.style != "cast";
  auto clipped = [=](std::function<void(cairo_t*)> draw) {
    return Overlay{[=](cairo_t* cr, double, double) {
      cairo_save(cr);
      reachPath(cr, reach, variant, cx, cy);
      cairo_clip(cr);
      cairo_new_path(cr);
      draw(cr);
      cairo_restore(cr);
    }};
  };
  double dx, dy;
  groundDir(facing, dx, dy);
  if (reach.style == "thrust") {
    return clipped([=](cairo_t* cr) {
      cairo_move_to(cr, cx + dx * r0 * 0.6, cy + dy * r0 * 0.6);
      cairo_line_to(cr, cx + dx * R * 0.9, cy + dy * R * 0.9);
      setColor(cr, trail.withAlpha(0.7));
      cairo_set_line_width(cr, std::max(10.0, reach.farWidth * 0.28));
      cairo_stroke(cr);
      glow(cr, cx + dx * R * 0.82, cy + dy * R * 0.82, reach.farWidth * 0.4,
           reach.farWidth * 0.4 * kActorSquash, trail, 0.95);
    });
  }
  if (reach.style == "slam") {
    // The shock ring where the blow lands, in the middle of the reach.
    const double d = (std::max(reach.start, 0.0) + R) / 2 + R * 0.05;
    const double size = std::min(R - d, reach.farWidth * 0.45);
    return clipped([=](cairo_t* cr) {
      const double gx = cx + dx * d, gy = cy + dy * d;
      glow(cr, gx, gy, size * 1.25, size * 1.25 * kActorSquash, trail, 0.85);
      ring(cr, gx, gy, size, 6, trail, 0.8);
    });
  }
  if (reach.style == "cast") {
    // Hero 2's polygon is tested at its bullets, not here: the burst is where the
    // bullet leaves, just clear of the body on the side it flies to.
    const double size = std::max(10.0, 12 + (R - 55) * 1.2);
    const Quad body = bodyQuad(f);
    const double halfWidth = body[1][0], halfHeight = body[2][1];
    const double ax = std::abs(std::cos(facing * kDeg)), ay = std::abs(std::sin(facing * kDeg));
    const double edge =
        std::min(ax > 1e-6 ? halfWidth / ax : 1e9, ay > 1e-6 ? halfHeight / ay : 1e9);
    const double d = edge + size * 0.6;
    return Overlay{[=](cairo_t* cr, double, double) {
      // The burst grows with the reach, so steps of the same reach cast the same one.
      glow(cr, cx + dx * d, cy + dy * d, size * 1.4, size * 1.4, trail, 0.9);
      for (int ray = 0; ray < 8; ++ray) {
        const double a = ray * M_PI / 4 + 0.4;
        cairo_move_to(cr, cx + dx * d, cy + dy * d);
        cairo_line_to(cr, cx + dx * d + std::cos(a) * size * 2.2,
                      cy + dy * d + std::sin(a) * size * 2.2);
      }
      setColor(cr, Rgba{1, 1, 1, 0.8});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }};
  }
  // Slash, sweep, rising and the spinning blow: the weapon's arc across the front, as
  // wide as the far edge of the reach and a little more, so that it reads as a swing.
  const double halfSpan =
      std::atan2(reach.farWidth / 2, R) / kDeg + (reach.style == "slash" ? 12 : 18);
  return clipped([=](cairo_t* cr) {
    crescent(cr, cx, cy, r0, R, facing - halfSpan, facing + halfSpan, trail, 0.85 * power);
  });
}

}  // namespace

HeldAnimation attackAnimation(const ActorPainter& painter, int variant, int step, int frameCount) {
  const FigureSpec& f = painter.figure();
  const ReachSpec reach = step - 1 < static_cast<int>(f.attacks.size())
                              ? f.attacks[static_cast<std::size_t>(step - 1)]
                              : ReachSpec{"slash", 0, 120, 70, 110};
  const SwingKeys keys = swingKeys(reach.style);
  const double yaw = variantYaw(variant);
  // The frame that shows when the hit is tested, and the strike held from the frame
  // before it to the frame after, so that the picture on screen at the test is the
  // strike whichever of the two the frame's update draws first.
  const int hit = static_cast<int>(std::floor(f.strikeSeconds / kAttackFrameSeconds + 1e-6));
  const int firstStrike = std::max(0, hit - 1), lastStrike = hit + 1;
  HeldAnimation out;
  int windUp = -1;
  if (firstStrike > 0) {
    // Every step of the combo cocks the weapon as the first one does, so a facing needs
    // one wind-up picture; the steps differ where it shows, in the strike.
    const std::string first = f.attacks.empty() ? reach.style : f.attacks.front().style;
    windUp = out.add(painter.draw(yaw, swingPose(f, swingKeys(first).windUp)));
  }
  bool under = true;
  const Overlay trail = strikeTrail(painter, reach, variant, step, under);
  const int strike = out.add(under ? painter.draw(yaw, swingPose(f, keys.strike), {trail}, {})
                                   : painter.draw(yaw, swingPose(f, keys.strike), {}, {trail}));
  // Every step of a facing ends in the same guard, one picture for the five of them.
  Pose guard;
  guard.biped = guardPose(f);
  const int settle = out.add(painter.draw(yaw, guard));
  for (int i = 0; i < frameCount; ++i) {
    out.frames.push_back(i < firstStrike ? windUp : (i <= lastStrike ? strike : settle));
  }
  return out;
}

namespace {

// The frames of a skill drawn as seven pictures: 0 and 1 wind up over the first
// three frames, 2 to 5 loop, 6 settles over the last two.
std::vector<int> windUpLoopSettle(int n) {
  const int settleFrames = 2, windUpFrames = 3;
  std::vector<int> frames;
  for (int i = 0; i < n; ++i) {
    if (i < windUpFrames)
      frames.push_back(i < 2 ? 0 : 1);
    else if (i >= n - settleFrames)
      frames.push_back(6);
    else
      frames.push_back(2 + (i - windUpFrames) % 4);
  }
  return frames;
}

// How much flatter than a circle on the ground the skill's area is: its effects are
// drawn on the ellipse that the area fills.
double areaFlattening(const FigureSpec& f, double R) {
  const double halfHeight = f.skill.farWidth > 0 ? f.skill.farWidth / 2 : R;
  return std::min(1.0, halfHeight / R);
}

// The whirl of the swordsman: gather, four quarter turns with the blade's trail around
// the skill's area, settle.
HeldAnimation swordWhirl(const ActorPainter& painter, int n) {
  const FigureSpec& f = painter.figure();
  const double R = f.skill.reach > 0 ? f.skill.reach : 250;
  const double flatten = areaFlattening(f, R);
  const Rgba c = f.colors.glow;
  HeldAnimation out;
  for (double u : {0.5, 1.0}) {
    Pose p;
    p.biped = restPose(f, 0);
    p.biped.armRight = {lerp(-78, 150, smooth(u)), 5, 10};
    p.biped.weaponPitch = lerp(55, 95, smooth(u));
    p.biped.bob = -0.03 * smooth(u);
    p.biped.weaponGlow = u;
    out.add(painter.draw(0, p));
  }
  for (int k = 0; k < 4; ++k) {
    const double a = 90.0 * k;
    Pose p;
    p.biped = restPose(f, 0);
    p.yawTurn = a;
    p.biped.armRight = {0, 90, 0};
    p.biped.weaponPitch = 0;
    p.biped.weaponYaw = 95;
    p.biped.armLeft = {-10, -90, 10};
    p.biped.bob = 0.02;
    out.add(painter.draw(0, p, {{[=](cairo_t* cr, double cx, double cy) {
                           cairo_save(cr);
                           cairo_translate(cr, cx, cy);
                           cairo_scale(cr, 1, flatten);
                           crescent(cr, 0, 0, R * 0.3, R, a - 135, a, c, 0.8);
                           cairo_restore(cr);
                         }}}));
  }
  Pose settle;
  settle.biped = restPose(f, 0);
  settle.biped.armRight = {-50, 20, 30};
  settle.biped.weaponPitch = 40;
  out.add(painter.draw(0, settle, {{[=](cairo_t* cr, double cx, double cy) {
                         ring(cr, cx, cy + R * 0.1, R * 0.4, 3, c, 0.35);
                       }}}));
  out.frames = windUpLoopSettle(n);
  return out;
}

// The mage: a circle of runes turning under the raised staff, columns of light, fading.
HeldAnimation runeCircle(const ActorPainter& painter, int n) {
  const FigureSpec& f = painter.figure();
  const double R = f.skill.reach > 0 ? f.skill.reach : 250;
  const Rgba c = f.colors.glow;
  auto picture = [&](double raise, double fade, int k, bool columns) {
    Pose p;
    p.biped = restPose(f, 0);
    p.biped.armRight = {lerp(-60, 150, raise), 5, lerp(45, 5, raise)};
    p.biped.weaponPitch = lerp(86, 95, raise);
    p.biped.armLeft = {lerp(-86, 120, raise), -20, 10};
    p.biped.weaponGlow = raise * fade;
    std::vector<Overlay> under{{[=, &painter](cairo_t* cr, double cx, double) {
      const double gy = painter.canvas().footY;
      const double rr = R * 0.9 * (0.4 + 0.6 * raise);
      ring(cr, cx, gy, rr, 4, c, 0.8 * fade);
      ring(cr, cx, gy, rr * 0.7, 3, c, 0.6 * fade);
      // Six runes a sixth of a turn apart step a quarter of that a frame: the loop of
      // four pictures turns them on seamlessly.
      for (int r = 0; r < 6; ++r) {
        const double a = (r * 60 + k * 15) * kDeg;
        glow(cr, cx + std::cos(a) * rr * 0.85, gy + std::sin(a) * rr * 0.85 * kActorSquash, 12,
             12 * kActorSquash, c, 0.9 * fade);
      }
    }}};
    std::vector<Overlay> over;
    if (columns) {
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
    return painter.draw(0, p, under, over);
  };
  HeldAnimation out;
  out.add(picture(smooth(0.5), 1, 0, false));
  out.add(picture(1, 1, 0, false));
  for (int k = 0; k < 4; ++k) out.add(picture(1, 1, k, true));
  out.add(picture(1, 0.5, 0, false));
  out.frames = windUpLoopSettle(n);
  return out;
}

// Hero 3 gathers power with the hammer raised behind the head.
HeldAnimation hammerGather(const ActorPainter& painter, int n) {
  const FigureSpec& f = painter.figure();
  const double R = f.skill.reach > 0 ? f.skill.reach : 250;
  const Rgba c = f.colors.glow;
  HeldAnimation out;
  for (double t : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
    const double u = smooth(t);
    Pose p;
    p.biped = restPose(f, 0);
    p.biped.armRight = {lerp(-35, 160, u), 10, lerp(110, 10, u)};
    p.biped.weaponPitch = lerp(115, 175, u);
    p.biped.bob = -0.04 * u;
    p.biped.lean = -8 * u;
    p.biped.legRight = {-75, 12, 25 * u};
    p.biped.legLeft = {-105, -12, 25 * u};
    p.biped.weaponGlow = u;
    out.add(painter.draw(0, p, {{[=](cairo_t* cr, double cx, double cy) {
                           const double r = R * 0.4 * (0.4 + u);
                           glow(cr, cx, cy, r, r * kActorSquash, c, 0.5 * u + 0.1);
                         }}}));
  }
  out.frames = holdPattern(n, {1, 2, 2, 2});
  return out;
}

// Hero 3's spin: a quarter turn a frame, the hammer held out, a whirlwind around.
HeldAnimation hammerSpin(const ActorPainter& painter, int n) {
  const FigureSpec& f = painter.figure();
  const double R = f.skill.reach > 0 ? f.skill.reach : 250;
  const double flatten = areaFlattening(f, R);
  const Rgba c = f.colors.glow;
  HeldAnimation out;
  for (int i = 0; i < std::min(n, 4); ++i) {
    Pose p;
    p.biped = restPose(f, 0);
    p.yawTurn = 90.0 * i;
    p.biped.armRight = {-5, 90, 0};
    p.biped.weaponPitch = -5;
    p.biped.weaponYaw = 95;
    p.biped.armLeft = {-20, -90, 10};
    p.biped.lean = 8;
    out.add(painter.draw(0, p, {{[=](cairo_t* cr, double cx, double cy) {
                           cairo_save(cr);
                           cairo_translate(cr, cx, cy + 15);
                           cairo_scale(cr, 1, flatten);
                           for (int k = 0; k < 3; ++k) {
                             const double a = 90.0 * i + k * 120;
                             crescent(cr, 0, 0, R * 0.35, R * 0.85, a, a + 80, c, 0.6);
                           }
                           ring(cr, 0, 0, R * 0.8, 5, c, 0.35);
                           cairo_restore(cr);
                         }}}));
  }
  for (int i = 0; i < n; ++i) out.frames.push_back(i % 4);
  return out;
}

}  // namespace

HeldAnimation skillAnimation(const ActorPainter& painter, const std::string& action,
                             int frameCount) {
  const FigureSpec& f = painter.figure();
  if (f.name == "hero3") {
    return action == "ji2" ? hammerSpin(painter, frameCount) : hammerGather(painter, frameCount);
  }
  if (f.name == "hero2") return runeCircle(painter, frameCount);
  return swordWhirl(painter, frameCount);
}

}  // namespace assetgen

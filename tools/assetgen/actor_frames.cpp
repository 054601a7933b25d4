#include "tools/assetgen/actor_frames.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/actor_painter.h"
#include "tools/assetgen/actor_poses.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/held_animation.h"
#include "tools/assetgen/hero_moves.h"

namespace assetgen {

namespace {

std::vector<TrimmedFrame> nameFrames(const std::string& base, const HeldAnimation& animation) {
  std::vector<TrimmedFrame> pictures;
  for (std::size_t p = 0; p < animation.pictures.size(); ++p) {
    pictures.push_back(trimFrame("", animation.pictures[p]));
  }
  std::vector<TrimmedFrame> frames;
  for (std::size_t i = 0; i < animation.frames.size(); ++i) {
    TrimmedFrame f = pictures[static_cast<std::size_t>(animation.frames[i])];
    f.name = base + "_" + std::to_string(i + 1) + ".png";
    frames.push_back(std::move(f));
  }
  return frames;
}

// The picture an actor is back to once a blow has passed: a hero goes back to standing,
// an enemy walks on. It is the first frame of that animation, so the hit's last frames
// share its rectangle and the next animation starts without a jump.
engine::Image recoveredPicture(const ActorPainter& painter, double yaw) {
  const FigureSpec& f = painter.figure();
  if (f.type == "hero" && isBiped(f)) {
    Pose p;
    p.biped = restPose(f, 0);
    return painter.draw(yaw, p);
  }
  return painter.draw(yaw, walkFramePose(f, 0));
}

HeldAnimation standFrames(const ActorPainter& painter, double yaw, int n) {
  // Breathing: out, in, out again, on two pictures.
  HeldAnimation out;
  out.add(recoveredPicture(painter, yaw));
  Pose in;
  in.biped = restPose(painter.figure(), 1);
  if (!isBiped(painter.figure())) in = walkFramePose(painter.figure(), 0.25);
  out.add(painter.draw(yaw, in));
  for (int i = 0; i < n; ++i) out.frames.push_back(i >= n * 3 / 10 && i < n * 8 / 10 ? 1 : 0);
  return out;
}

HeldAnimation walkFrames(const ActorPainter& painter, double yaw, int n) {
  const FigureSpec& f = painter.figure();
  HeldAnimation out;
  if (f.style == "flyer" && n % 5 == 0) {
    // The wings only rise and fall, so a beat needs three pictures: level, down (held
    // for the push), level, up.
    static constexpr int kBeat[] = {0, 1, 1, 0, 2};
    for (double phase : {0.0, 0.75, 0.25}) out.add(painter.draw(yaw, walkFramePose(f, phase)));
    for (int i = 0; i < n; ++i) out.frames.push_back(kBeat[i % 5]);
    return out;
  }
  // Eight or more frames hold two strides, so that the second repeats the first.
  const int cycle = n >= 8 && n % 2 == 0 ? n / 2 : n;
  for (int i = 0; i < cycle; ++i) {
    out.add(painter.draw(yaw, walkFramePose(f, static_cast<double>(i) / cycle)));
  }
  for (int i = 0; i < n; ++i) out.frames.push_back(i % cycle);
  return out;
}

// The picture of a blow, shared by the hit and the first frame of dying: the body thrown
// back, flashing hot red and white.
engine::Image struckPicture(const ActorPainter& painter, double yaw) {
  auto image = painter.draw(yaw, hitPose(painter.figure(), 0.7));
  flash(image, Rgba{1, 1, 1, 1}, 0.3);
  flash(image, Rgba{1, 0.2, 0.15, 1}, 0.35);
  return image;
}

HeldAnimation hitFrames(const ActorPainter& painter, double yaw, int n) {
  HeldAnimation out;
  out.add(struckPicture(painter, yaw));
  out.add(recoveredPicture(painter, yaw));
  for (int i = 0; i < n; ++i) out.frames.push_back(3 * i < 2 * n ? 0 : 1);
  return out;
}

HeldAnimation dieFrames(const ActorPainter& painter, double yaw, int n) {
  const FigureSpec& f = painter.figure();
  HeldAnimation out;
  // The killing blow looks like any other at first ...
  out.frames.push_back(out.add(struckPicture(painter, yaw)));
  // ... then the body falls, lies and fades, seen from the side whatever the facing, so
  // that these four pictures are shared by all five facings.
  int first = -1;
  for (double t : {0.3, 0.55, 0.8, 1.0}) {
    const double fall = smooth(t / 0.7);
    const double alpha = t < 0.45 ? 1.0 : lerp(1.0, 0.18, (t - 0.45) / 0.55);
    auto image = painter.draw(variantYaw(3), hitPose(f, std::min(1.0, 0.3 + t)));
    flash(image, Rgba{0.25, 0.2, 0.3, 1}, 0.45 * t);
    const int index = out.add(
        f.style == "blob" ? collapse(image, painter.canvas(), 0, lerp(1.0, 0.25, fall), alpha)
                          : collapse(image, painter.canvas(), -88 * fall, 1.0, alpha));
    if (first < 0) first = index;
  }
  if (n > 1) {
    for (int k : holdPattern(n - 1, {1, 1, 1.5, 1.5})) out.frames.push_back(first + k);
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
  if (frameCount <= 0) return {};
  if (action == "zhan") return nameFrames(base, standFrames(painter, yaw, frameCount));
  if (action == "pao") return nameFrames(base, walkFrames(painter, yaw, frameCount));
  if (action == "shang") return nameFrames(base, hitFrames(painter, yaw, frameCount));
  if (action == "die") return nameFrames(base, dieFrames(painter, yaw, frameCount));
  if (action.size() == 5 && action.rfind("gong", 0) == 0 && isBiped(figure)) {
    const int step = action[4] - 'a' + 1;
    if (step >= 1 && step <= 5)
      return nameFrames(base, attackAnimation(painter, variant, step, frameCount));
  }
  if ((action == "ji1" || action == "ji2") && isBiped(figure)) {
    return nameFrames(base, skillAnimation(painter, action, frameCount));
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

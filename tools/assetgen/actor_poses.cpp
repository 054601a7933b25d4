/*
 * Computes body poses from a figure and one number, with no stored state. restPose is the base
 * that the walking, struck and guarding bipeds adjust, so a change there shows in all of them.
 * Other styles fill the creature half of Pose, and their struck pose starts from the first walking
 * one.
 */
#include "tools/assetgen/actor_poses.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

double smooth(double t) {
  // Callers may pass values past the ends: the falling body uses t / 0.7, which exceeds 1 before
  // its last picture.
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// `t` is not clamped, so values outside 0 to 1 run past a or b.
double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

bool isBiped(const FigureSpec& f) {
  return f.style == "biped";
}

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

namespace {

BipedPose walkPose(const FigureSpec& f, double phase) {
  BipedPose p = restPose(f, 0);
  const double s = std::sin(2 * M_PI * phase), c = std::cos(2 * M_PI * phase);
  // The legs swing in opposition: at phase 0.25 the right is at -60 and the left at -120. Each
  // third value is above zero for only half the stride, one leg at a time.
  p.legRight = {-90 + 30 * s, 3, 45 * std::max(0.0, c)};
  p.legLeft = {-90 - 30 * s, -3, 45 * std::max(0.0, -c)};
  p.armLeft = {-90 - 26 * s, -10, 20};
  p.armRight.pitch += 10 * s;
  // The body rises and sinks twice a stride, from 0.01 as the legs pass to -0.01 at full swing.
  p.bob = 0.02 * (1 - std::abs(s)) - 0.01;
  p.lean = 6;
  return p;
}

}  // namespace

Pose walkFramePose(const FigureSpec& f, double phase) {
  Pose p;
  if (isBiped(f)) {
    p.biped = walkPose(f, phase);
  } else if (f.style == "blob") {
    const double s = std::sin(2 * M_PI * phase);
    p.creature.phase = phase;
    p.creature.lift = 0.1 * std::max(0.0, s);
    // Stretches to 1.12 at the top of the hop (phase 0.25) and flattens to 0.82 at phase 0.75,
    // when the lift is 0.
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

Pose hitPose(const FigureSpec& f, double recoil) {
  Pose p;
  if (isBiped(f)) {
    p.biped = restPose(f, 0);
    p.biped.lean = -20 * recoil;
    p.biped.bob = -0.02 * recoil;
    p.biped.armLeft = {-90 + 60 * recoil, -30 * recoil, 40};
    // This replaces the weapon's own arm pitch, so the arm starts at -78 for every weapon;
    // weaponPitch still comes from restPose.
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

BipedPose guardPose(const FigureSpec& f) {
  // The right arm and weapon angles are kept from restPose; only stance and left arm change.
  BipedPose p = restPose(f, 0);
  p.lean = 6;
  p.bob = -0.01;
  p.armLeft = {-55, -25, 50};
  p.legRight = {-80, 8, 10};
  p.legLeft = {-102, -8, 12};
  return p;
}

}  // namespace assetgen

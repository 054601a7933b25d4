#pragma once

#include <cairo.h>

#include "tools/assetgen/figures.h"

namespace assetgen {

/// A direction of a limb in the figure's own frame: pitch up from the horizontal,
/// yaw from straight ahead towards the figure's right, and the bend of the middle joint.
struct LimbPose {
  double pitch = -90.0;  ///< degrees; −90 hangs straight down
  double yaw = 0.0;      ///< degrees; +90 points to the figure's right
  double bend = 0.0;     ///< degrees; elbows bend forward, knees backward
};

/// One pose of a two-legged figure. Angles in degrees, lengths in figure heights.
struct BipedPose {
  double bob = 0.0;    ///< raises the whole body (negative crouches)
  double lean = 0.0;   ///< upper body tilt forward
  double twist = 0.0;  ///< upper body turn towards the figure's right
  LimbPose armRight;   ///< the weapon arm
  LimbPose armLeft;
  LimbPose legRight;
  LimbPose legLeft;
  double weaponPitch = 50.0;  ///< weapon direction in the upper body's frame
  double weaponYaw = 0.0;
  double weaponGlow = 0.0;  ///< 0 to 1: a glow around the weapon's tip
};

/// Where and how large a figure is drawn: the facing (yaw, 0 towards the viewer, 90 to
/// the right, 180 away), the point between the feet on the canvas, and pixels per
/// figure height along x (y is squashed by 3/4, the game stretches it back).
struct FigureView {
  double yaw = 0.0;
  double footX = 0.0;
  double footY = 0.0;
  double scale = 100.0;
};

/// Vertical squash of every actor picture: the game draws actors 4/3 taller.
inline constexpr double kActorSquash = 0.75;
/// How far depth (towards the viewer) moves a point down the picture, per unit.
inline constexpr double kDepthSlant = 0.45;

/// Draws a biped figure in `pose`, its parts in depth order, with a soft shadow.
void drawBiped(cairo_t* cr, const FigureSpec& figure, const BipedPose& pose,
               const FigureView& view);

/// Draws the ground shadow of a figure of `width` pixels at the view's foot point.
void drawShadow(cairo_t* cr, const FigureView& view, double width, double alpha = 0.28);

/// A point of the figure's frame (x right, y up, z forward, figure heights) mapped into
/// the picture (pixels).
struct ScreenPoint {
  double x = 0.0;
  double y = 0.0;
  double depth = 0.0;  ///< towards the viewer
};
ScreenPoint projectPoint(const FigureView& view, double lx, double ly, double lz);

}  // namespace assetgen

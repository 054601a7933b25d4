#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "engine/resources/image.h"
#include "tools/assetgen/actor_frames.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/creature_painters.h"
#include "tools/assetgen/figure_rig.h"

namespace assetgen {

/// A body pose of any figure: bipeds read `biped`, the other styles `creature`.
struct Pose {
  BipedPose biped;
  CreaturePose creature;
  double yawTurn = 0.0;  ///< degrees added to the facing (spins)
};

/// An effect drawn with the figure, in picture space around the body centre (cx, cy).
struct Overlay {
  std::function<void(cairo_t*, double cx, double cy)> draw;
};

/// Draws one figure on its actor canvas. The same arguments always give the same
/// pixels, which is what lets frames that show the same picture share one rectangle.
class ActorPainter {
 public:
  /// A painter whose figure fits under its blood bar: where the figure's
  /// walking or recoiling picture (headgear included) would reach above
  /// figureTopAllowance, the whole figure is drawn smaller about its feet.
  explicit ActorPainter(const FigureSpec& f);

  /// The figure seen at `yaw` (degrees, 0 towards the viewer) in `pose`, with effects
  /// under and over it.
  engine::Image draw(double yaw, const Pose& pose, const std::vector<Overlay>& under = {},
                     const std::vector<Overlay>& over = {}) const;

  const ActorCanvas& canvas() const { return canvas_; }
  const FigureSpec& figure() const { return f_; }

 private:
  const FigureSpec& f_;
  ActorCanvas canvas_;
};

/// How high a figure may reach above its sprite's centre, in game points
/// (the game draws actors 4/3 taller than their pictures): the lower edge of
/// the bar above it, less a small gap. An enemy's bar is centred bodyHeight / 2
/// above its position (the figure's height), the hero's mana bar 125 points.
double figureTopAllowance(const FigureSpec& f);

/// Picture-space direction of a ground angle (degrees counter-clockwise from +x).
void groundDir(double angleDeg, double& dx, double& dy);

/// A blade's trail on the ground plane around (cx, cy): a crescent between radii r0 and
/// r1 from angle a0 to a1 (degrees), thickest in the middle.
void crescent(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1,
              const Rgba& color, double alpha);
/// A soft glow: an ellipse of radii rx, ry, white at the centre fading out in `c`.
void glow(cairo_t* cr, double x, double y, double rx, double ry, const Rgba& c, double alpha);
/// A ring on the ground of radius r with a white core.
void ring(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& c, double alpha);

/// Tints every visible pixel towards `tint` by `amount` (the hit flash).
void flash(engine::Image& image, const Rgba& tint, double amount);
/// Rotates the picture about the feet by `angleDeg`, squashes it and fades it to
/// `alpha`: the body falls over.
engine::Image collapse(const engine::Image& image, const ActorCanvas& canvas, double angleDeg,
                       double squash, double alpha);

}  // namespace assetgen

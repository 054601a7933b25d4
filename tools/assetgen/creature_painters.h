#pragma once

#include <cairo.h>

#include "tools/assetgen/figure_rig.h"
#include "tools/assetgen/figures.h"

namespace assetgen {

/// One pose of a figure that is not a biped: a phase through its motion cycle and a
/// squash (1 = rest, below 1 flattened, above 1 stretched).
struct CreaturePose {
  double phase = 0.0;  ///< 0 to 1 through the walk cycle
  double squash = 1.0;
  double lift = 0.0;  ///< raises the body off the ground, figure heights
  double lean = 0.0;  ///< degrees, forward
};

/// A jelly dome with eyes ("blob").
void drawBlob(cairo_t* cr, const FigureSpec& figure, const CreaturePose& pose,
              const FigureView& view);
/// A four-legged animal ("beast").
void drawBeast(cairo_t* cr, const FigureSpec& figure, const CreaturePose& pose,
               const FigureView& view);
/// A round winged creature that hovers ("flyer").
void drawFlyer(cairo_t* cr, const FigureSpec& figure, const CreaturePose& pose,
               const FigureView& view);

}  // namespace assetgen

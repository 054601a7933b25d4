#pragma once

#include <cairo.h>

namespace assetgen {

/// Where the sun stands and how far its halo reaches, in the canvas's units.
struct Sun {
  double x = 0;
  double y = 0;
  double coreRadius = 0;
  double haloRadius = 0;
};

/// The title's morning: a sky that pales from blue at the top to
/// `skyBottom`, over the `width` × `height` rectangle, and a sun with its
/// halo. The cover and the page's icon share it, so that they read as one.
void paintMorningSky(cairo_t* cr, double width, double height, double skyBottom, const Sun& sun);

}  // namespace assetgen

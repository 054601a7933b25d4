/*
 * Paints two cairo gradients on the caller's context, first a vertical sky and then a radial sun,
 * so that the halo blends into the sky.
 */
#include "tools/assetgen/morning_sky.h"

#include <cmath>

namespace assetgen {

void paintMorningSky(cairo_t* cr, double width, double height, double skyBottom, const Sun& sun) {
  // Below `skyBottom` the palest colour simply continues, since cairo gradients pad beyond their
  // last stop by default.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, skyBottom);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.33, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.93, 1.0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(sun.x, sun.y, sun.coreRadius, sun.x, sun.y, sun.haloRadius);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.3, 1, 0.9, 0.5, 0.6);
  // Fading to zero alpha at `haloRadius` hides the edge of the filled circle.
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, sun.x, sun.y, sun.haloRadius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

}  // namespace assetgen

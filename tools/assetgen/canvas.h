#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "engine/resources/image.h"

namespace assetgen {

/// A colour with straight alpha, each channel 0 to 1.
struct Rgba {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;

  /// This colour with its channels moved towards black (amount < 0) or white (> 0).
  Rgba shade(double amount) const;
  /// This colour with alpha `alpha`.
  Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
  /// The mix (1 − t) · this + t · other, alpha included.
  Rgba mix(const Rgba& other, double t) const;
};

/// "#rrggbb" or "#rrggbbaa"; black for anything else.
Rgba parseColor(std::string_view text);

/// A cairo image surface with its drawing context, released together. Pixel sizes;
/// cairo's own coordinates (origin top left, y down).
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  /// The pixels as RGBA8 with straight alpha (cairo keeps them premultiplied).
  engine::Image toImage() const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

/// Sets the source colour.
void setColor(cairo_t* cr, const Rgba& c);
/// Adds an axis-aligned ellipse to the path (a new sub-path).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
/// Adds a rectangle with corners rounded by `radius` to the path.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
/// Fills the current path with `fill` and strokes it with `outline` of `lineWidth`.
void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& outline, double lineWidth);
/// Draws `text` centred on (cx, cy) in DejaVu Sans (bold when asked), with a dark
/// outline of `outlineWidth` pixels (0 for none).
void drawText(cairo_t* cr, std::string_view text, double cx, double cy, double size,
              const Rgba& fill, const Rgba& outline, double outlineWidth, bool bold = true);
/// Width in pixels of `text` at `size`.
double textWidth(cairo_t* cr, std::string_view text, double size, bool bold = true);

/// Copies `image` into a new canvas (for compositing generated pictures).
Canvas canvasFromImage(const engine::Image& image);

}  // namespace assetgen

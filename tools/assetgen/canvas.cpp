/*
 * Wraps cairo for the painters: colours, a canvas that owns its surface and context, and helpers
 * for shapes and text. Painters draw through the context, then toImage turns cairo's premultiplied
 * words into straight-alpha RGBA bytes; canvasFromImage goes the other way, so that a finished
 * picture can serve as a source for further drawing. The path helpers only add to the current
 * path, and a later fill or stroke consumes it.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace assetgen {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the two digits at `at`; the caller has already checked the length. A bad digit zeroes this
// channel alone, so "#ff80zz" still keeps its red and green.
double channel(std::string_view text, std::size_t at) {
  const int hi = hexDigit(text[at]);
  const int lo = hexDigit(text[at + 1]);
  if (hi < 0 || lo < 0) return 0.0;
  return (hi * 16 + lo) / 255.0;
}

void selectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace

Rgba Rgba::shade(double amount) const {
  const double target = amount < 0 ? 0.0 : 1.0;
  // The size of `amount` is the share of the way to black or white, capped at the full way: a
  // channel of 0.8 shaded by -0.25 becomes 0.6. Alpha stays as it is.
  const double t = std::min(1.0, std::abs(amount));
  return {r + (target - r) * t, g + (target - g) * t, b + (target - b) * t, a};
}

Rgba Rgba::mix(const Rgba& other, double t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
          a + (other.a - a) * t};
}

Rgba parseColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return {};
  if (text[0] != '#') return {};
  Rgba c{channel(text, 1), channel(text, 3), channel(text, 5), 1.0};
  if (text.size() == 9) c.a = channel(text, 7);
  return c;
}

// Members are initialised in the order the class declares them, so surface_ must stay declared
// before cr_, which is created from it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Leaves the source with null handles, which the destructor skips, so each handle is released
// once.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

engine::Image Canvas::toImage() const {
  // Cairo may hold back drawing; the flush brings the surface's memory up to date before it is
  // read directly.
  cairo_surface_flush(surface_);
  engine::Image image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // Rows are stepped by cairo's stride, which may be wider than width * 4; the output rows are
  // packed tight.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      // ARGB32 is a native-endian 32-bit word: on this little-endian machine B, G, R, A.
      std::uint32_t word = 0;
      std::copy_n(row + x * 4, 4, reinterpret_cast<unsigned char*>(&word));
      const std::uint32_t a = word >> 24;
      std::uint32_t r = (word >> 16) & 0xff, g = (word >> 8) & 0xff, b = word & 0xff;
      // Undoes the premultiplication with rounding: a stored 64 at alpha 128 becomes (64 * 255 +
      // 64) / 128 = 128. At 255 the stored value is already the straight one, and 0 would divide
      // by zero.
      if (a != 0 && a != 255) {
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
      }
      if (a == 0) r = g = b = 0;
      out[x * 4 + 0] = static_cast<std::uint8_t>(r);
      out[x * 4 + 1] = static_cast<std::uint8_t>(g);
      out[x * 4 + 2] = static_cast<std::uint8_t>(b);
      out[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

Canvas canvasFromImage(const engine::Image& image) {
  Canvas canvas(image.width, image.height);
  cairo_surface_flush(canvas.surface());
  unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      const std::uint32_t a = p[3];
      // Cairo expects colour already multiplied by alpha: 128 at alpha 128 is stored as 64, which
      // toImage turns back into 128.
      const std::uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                          b = (p[2] * a + 127) / 255;
      const std::uint32_t word = (a << 24) | (r << 16) | (g << 8) | b;
      std::copy_n(reinterpret_cast<const unsigned char*>(&word), 4,
                  data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    }
  }
  // Tells cairo that the pixels were changed behind its back, so that it drops anything it cached
  // from the surface.
  cairo_surface_mark_dirty(canvas.surface());
  return canvas;
}

void setColor(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would give a matrix that cannot be inverted and put the context into an error
  // state, after which it draws nothing more.
  if (rx <= 0 || ry <= 0) return;
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its shape after the restore, while a later stroke uses the caller's scale and
  // so keeps an even width round the ellipse.
  cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Keeps opposite corners from overlapping: a box 40 by 10 gets a radius of 5 at most.
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& outline, double lineWidth) {
  setColor(cr, fill);
  if (lineWidth > 0) {
    // The path must survive the fill for the stroke to follow it. The outline lies half inside the
    // shape, over the fill; both branches leave the path empty.
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

double textWidth(cairo_t* cr, std::string_view text, double size, bool bold) {
  cairo_save(cr);
  selectFont(cr, size, bold);
  const std::string s(text);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_restore(cr);
  return ext.x_advance;
}

void drawText(cairo_t* cr, std::string_view text, double cx, double cy, double size,
              const Rgba& fill, const Rgba& outline, double outlineWidth, bool bold) {
  cairo_save(cr);
  selectFont(cr, size, bold);
  const std::string s(text);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_font_extents_t fext;
  cairo_font_extents(cr, &fext);
  // Centre on the advance width and on the font's ascent/descent, so that strings of
  // different letters sit on one baseline.
  const double x = cx - ext.x_advance / 2;
  // Text is placed by its baseline, and y runs down: an ascent of 20 and a descent of 5 put the
  // baseline 7.5 below cy.
  const double y = cy + (fext.ascent - fext.descent) / 2;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, s.c_str());
  if (outlineWidth > 0) {
    setColor(cr, outline);
    // The stroke straddles the letter's edge and the fill then covers its inner half, so twice the
    // width leaves `outlineWidth` visible outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace assetgen

/*
 * Builds overview pictures of generated assets: strips for packed atlases, single pictures and
 * rows of pictures, and a stack that joins strips into one image. Each strip is kWidth wide and
 * has a transparent background, so stackStrips can simply add up heights and let its own
 * background show through. Source pictures are copied into temporary canvases, because cairo can
 * only paint from a surface.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

constexpr int kWidth = 1800;
constexpr int kRow = 210;
constexpr int kTitle = 30;

void title(cairo_t* cr, const std::string& text) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  cairo_move_to(cr, 10, 21);
  setColor(cr, Rgba{1, 0.9, 0.6, 1});
  cairo_show_text(cr, text.c_str());
}

}  // namespace

engine::Image contactStrip(const std::string& name, const PackedSheet& sheet, bool actorFrames) {
  Canvas canvas(kWidth, kRow + kTitle);
  cairo_t* cr = canvas.cr();
  // Size of the unpacked page at four bytes a pixel: 1024 x 1024 gives 4.0 MiB.
  const double mb =
      sheet.page.width * static_cast<double>(sheet.page.height) * 4 / (1024.0 * 1024.0);
  char text[256];
  std::snprintf(text, sizeof text, "%s   %zu frames, %d pictures, page %d x %d (%.1f MiB)",
                name.c_str(), sheet.frames.size(), sheet.uniqueRects, sheet.page.width,
                sheet.page.height, mb);
  title(cr, text);
  // Sample evenly over the distinct pictures: frames that share a rectangle show once.
  std::vector<const PackedFrame*> distinct;
  // The top left corner alone identifies a packed rectangle. The pointers refer into sheet.frames,
  // which must stay unchanged while they are used.
  for (const PackedFrame& f : sheet.frames) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(),
                                  [&](const PackedFrame* d) { return d->x == f.x && d->y == f.y; });
    if (!seen) distinct.push_back(&f);
  }
  std::vector<const PackedFrame*> picks;
  const std::size_t want = std::min<std::size_t>(16, distinct.size());
  // Whole-number steps spread the picks: 40 pictures give indexes 0, 2, 5, 7 and so on up to 37.
  // With 16 or fewer, each is taken once.
  for (std::size_t k = 0; k < want; ++k) picks.push_back(distinct[k * distinct.size() / want]);
  double x = 8;
  for (const PackedFrame* f : picks) {
    const double stretch = actorFrames ? 4.0 / 3.0 : 1.0;
    const double w = f->width, h = f->height * stretch;
    // Shrinks to fit but does not enlarge: an actor frame 150 x 180 is 240 tall after the stretch
    // and gets 186 / 240 = 0.775.
    const double scale = std::min({1.0, (kRow - 24.0) / h, 300.0 / w});
    // Source-sized cell so that trimmed offsets show as the game places the frame.
    const double cellW = std::max(40.0, f->width * scale + 8);
    // Stops before the first frame that would cross the right edge, so a strip may show fewer
    // frames than were picked.
    if (x + cellW > kWidth) break;
    Canvas piece = canvasFromImage(cropFrame(sheet.page, *f));
    cairo_save(cr);
    // Cairo applies the last transform first: the frame's centre moves to the origin, is scaled
    // there, and then lands in the middle of the cell.
    cairo_translate(cr, x + cellW / 2, kTitle + (kRow - 20) / 2.0);
    cairo_scale(cr, scale, scale * stretch);
    cairo_translate(cr, -f->width / 2.0, -f->height / 2.0);
    cairo_set_source_surface(cr, piece.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    cairo_move_to(cr, x, kTitle + kRow - 6);
    setColor(cr, Rgba{0.8, 0.8, 0.85, 1});
    cairo_show_text(cr, f->name.c_str());
    // Small text is estimated at 5.5 pixels a character so that labels do not run into each other:
    // a name of 20 characters reserves 118.
    x += std::max(cellW, 8.0 + 5.5 * static_cast<double>(f->name.size())) + 6;
  }
  return canvas.toImage();
}

engine::Image pictureStrip(const std::string& name, const engine::Image& picture, int height) {
  Canvas canvas(kWidth, height + kTitle + 8);
  cairo_t* cr = canvas.cr();
  title(cr, name + "   " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
  Canvas piece = canvasFromImage(picture);
  const double scale =
      std::min(static_cast<double>(height) / picture.height, (kWidth - 16.0) / picture.width);
  cairo_translate(cr, 8, kTitle);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, piece.surface(), 0, 0);
  cairo_paint(cr);
  return canvas.toImage();
}

// `titles` needs an entry for each picture. Nothing wraps or shrinks to the strip's width, so what
// passes the right edge is cut off.
engine::Image pictureRow(const std::vector<std::string>& titles,
                         const std::vector<engine::Image>& pictures, int height) {
  Canvas canvas(kWidth, height + kTitle + 8);
  cairo_t* cr = canvas.cr();
  double x = 8;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& picture = pictures[i];
    const double scale = static_cast<double>(height) / picture.height;
    cairo_save(cr);
    // Shifts the origin first, so that title, which draws at fixed coordinates, lands above this
    // picture.
    cairo_translate(cr, x, 0);
    title(cr, titles[i]);
    cairo_translate(cr, 0, kTitle);
    cairo_scale(cr, scale, scale);
    Canvas piece = canvasFromImage(picture);
    cairo_set_source_surface(cr, piece.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    x += picture.width * scale + 12;
  }
  return canvas.toImage();
}

engine::Image stackStrips(const std::vector<engine::Image>& strips) {
  int height = 0;
  for (const auto& s : strips) height += s.height;
  // An empty list still gives a picture one pixel high instead of a surface without rows.
  Canvas canvas(kWidth, std::max(1, height));
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, kWidth, height);
  setColor(cr, Rgba{0.16, 0.17, 0.2, 1});
  cairo_fill(cr);
  int y = 0;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    // Every second strip gets a lighter band, painted before the strip so that it shows through
    // the transparent parts.
    if (i % 2 == 1) {
      cairo_rectangle(cr, 0, y, kWidth, strips[i].height);
      setColor(cr, Rgba{0.2, 0.21, 0.25, 1});
      cairo_fill(cr);
    }
    Canvas piece = canvasFromImage(strips[i]);
    // The context holds its own reference to the surface, so `piece` may go out of scope while it
    // is still the source.
    cairo_set_source_surface(cr, piece.surface(), 0, y);
    cairo_paint(cr);
    y += strips[i].height;
  }
  return canvas.toImage();
}

}  // namespace assetgen

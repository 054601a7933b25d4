/*
 * Renders a widget tree to a picture with cairo, over a plain green ground and an optional
 * backdrop. previewLayout prepares the canvas and hands the root to Previewer, which walks the
 * tree depth first, painting each widget before its children so that they lie on top. Positions
 * travel down the tree with y up and are flipped just before drawing. Pictures are looked up by
 * name in the tables the caller supplies.
 */
#include "tools/assetgen/layout_preview.h"

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

// Borrows the cairo context and the pictures, so both must outlive it. The height is kept for
// flipping y.
class Previewer {
 public:
  Previewer(cairo_t* cr, const PreviewPictures& pictures, float height)
      : cr_(cr), pictures_(pictures), height_(height) {}

  // `left`, `bottom`: the parent's lower left corner on screen, points, y up.
  void draw(const engine::WidgetData& w, float left, float bottom) {
    // Returning here hides the whole subtree, not just this widget.
    if (!w.visible) return;
    const engine::Image* image = nullptr;
    if (w.kind == engine::WidgetKind::kButton) image = find(w, w.normal);
    if (w.kind == engine::WidgetKind::kImageView || w.kind == engine::WidgetKind::kPanel)
      image = find(w, w.image);
    // A size given in the layout wins over the picture's own; with neither, it is 0.
    float width = w.width.value_or(image ? static_cast<float>(image->width) : 0.0f);
    float height = w.height.value_or(image ? static_cast<float>(image->height) : 0.0f);
    if (w.kind == engine::WidgetKind::kTextAtlas) {
      width = static_cast<float>(w.itemWidth * static_cast<int>(w.text.size()));
      height = static_cast<float>(w.itemHeight);
    }
    const float sw = width * w.scaleX, sh = height * w.scaleY;
    // The anchor is a fraction of the scaled size: at x 200 with anchor 0.5 and a width of 100,
    // the left edge lies at 150.
    const float x0 = left + w.x - w.anchorX * sw;
    const float y0 = bottom + w.y - w.anchorY * sh;
    const double top = height_ - (y0 + sh);  // cairo's y grows downwards
    if (w.kind == engine::WidgetKind::kPanel && w.color) {
      const auto& c = *w.color;
      cairo_rectangle(cr_, x0, top, sw, sh);
      cairo_set_source_rgba(cr_, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0);
      cairo_fill(cr_);
    }
    if (image) {
      paint(*image, x0, top, sw, sh, w.kind == engine::WidgetKind::kButton && !w.bright);
    } else if (w.kind == engine::WidgetKind::kTextAtlas) {
      text(w, x0, top);
    } else if ((w.kind == engine::WidgetKind::kButton && !w.normal.empty()) ||
               (w.kind == engine::WidgetKind::kImageView && !w.image.empty())) {
      // A picture was named but not found, so a red frame marks the spot. The minimum of 20 keeps
      // it visible, as without a picture the size may well be 0.
      cairo_rectangle(cr_, x0, top, std::max(sw, 20.0f), std::max(sh, 20.0f));
      setColor(cr_, Rgba{1, 0, 0, 0.8});
      cairo_set_line_width(cr_, 3);
      cairo_stroke(cr_);
    }
    for (const auto& child : w.children) draw(child, x0, y0);
  }

 private:
  // Gives null both for an empty name and for an unknown one; draw tells them apart by checking
  // the name itself.
  const engine::Image* find(const engine::WidgetData& w, const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto& table =
        w.imageSource == engine::ImageSource::kFile ? pictures_.files : pictures_.frames;
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
  }

  void paint(const engine::Image& image, double x, double y, double w, double h, bool dim) {
    Canvas piece = canvasFromImage(image);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, w / image.width, h / image.height);
    cairo_set_source_surface(cr_, piece.surface(), 0, 0);
    cairo_paint_with_alpha(cr_, dim ? 0.5 : 1.0);
    cairo_restore(cr_);
  }

  void text(const engine::WidgetData& w, double x, double y) {
    auto it = pictures_.files.find(w.charMap);
    // Also guards the division by itemWidth below.
    if (it == pictures_.files.end() || w.itemWidth <= 0 || w.itemHeight <= 0) return;
    const engine::Image& map = it->second;
    Canvas piece = canvasFromImage(map);
    const int columns = map.width / w.itemWidth;
    for (std::size_t i = 0; i < w.text.size(); ++i) {
      const int index = w.text[i] - w.startChar;
      if (index < 0 || columns <= 0) continue;
      // Cells are numbered row by row: with startChar '0' and 5 columns, '7' has index 7 and lies
      // in column 2 of row 1. A skipped character still leaves its gap, as positions follow i.
      const int gx = (index % columns) * w.itemWidth, gy = (index / columns) * w.itemHeight;
      cairo_save(cr_);
      cairo_translate(cr_, x + static_cast<double>(i) * w.itemWidth * w.scaleX, y);
      cairo_scale(cr_, w.scaleX, w.scaleY);
      // The map is shifted so that the wanted cell lies at the origin, and the clip hides its
      // neighbours. Restoring afterwards drops the clip, which would otherwise add up from one
      // character to the next.
      cairo_rectangle(cr_, 0, 0, w.itemWidth, w.itemHeight);
      cairo_clip(cr_);
      cairo_set_source_surface(cr_, piece.surface(), -gx, -gy);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
  }

  cairo_t* cr_;
  const PreviewPictures& pictures_;
  float height_;
};

}  // namespace

engine::Image previewLayout(const engine::LayoutData& layout, const PreviewPictures& pictures,
                            const std::string& backdrop) {
  const int w = static_cast<int>(layout.designWidth), h = static_cast<int>(layout.designHeight);
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  // A stand-in for the battle beneath: the grass of the field.
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, Rgba{0.36, 0.6, 0.3, 1});
  cairo_fill(cr);
  if (auto it = pictures.frames.find(backdrop); it != pictures.frames.end()) {
    // Centred at its own size, so a backdrop larger than the canvas loses the same amount on
    // opposite sides. An unknown name leaves just the green.
    Canvas piece = canvasFromImage(it->second);
    cairo_set_source_surface(cr, piece.surface(), (w - it->second.width) / 2.0,
                             (h - it->second.height) / 2.0);
    cairo_paint(cr);
  }
  Previewer(cr, pictures, layout.designHeight).draw(layout.root, 0, 0);
  return canvas.toImage();
}

}  // namespace assetgen

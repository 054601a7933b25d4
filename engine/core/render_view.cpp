/*
 * Maps between window pixels, with y down, and design points, with y up. Both setters recompute
 * the per-axis scales that the two conversions read, so conversions follow the latest sizes.
 */
#include "engine/core/render_view.h"

namespace engine {

RefPtr<RenderView> RenderView::create(std::string viewName, Size frameSize) {
  return RefPtr<RenderView>(new RenderView(std::move(viewName), frameSize));
}

RenderView::RenderView(std::string name, Size frameSize)
    : name_(std::move(name)), frameSize_(frameSize), designSize_(frameSize) {}

void RenderView::setFrameSize(float width, float height) {
  frameSize_ = Size(width, height);
  updateScale();
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  designSize_ = Size(width, height);
  policy_ = policy;
  updateScale();
}

void RenderView::updateScale() {
  // A degenerate size (a minimised window) keeps scale 1 rather than
  // dividing by zero in every conversion.
  const bool usable = frameSize_.width > 0.0f && frameSize_.height > 0.0f &&
                      designSize_.width > 0.0f && designSize_.height > 0.0f;
  scaleX_ = usable ? frameSize_.width / designSize_.width : 1.0f;
  scaleY_ = usable ? frameSize_.height / designSize_.height : 1.0f;
}

// Divides out the scale first, then flips y against the design height. With a 960 × 540 frame and
// a 480 × 270 design both scales are 2, so pixel (100, 40) becomes (50, 250).
Vec2 RenderView::convertWindowToDesign(const Vec2& windowPixels) const {
  return {windowPixels.x / scaleX_, designSize_.height - windowPixels.y / scaleY_};
}

Vec2 RenderView::convertDesignToWindow(const Vec2& designPoint) const {
  return {designPoint.x * scaleX_, (designSize_.height - designPoint.y) * scaleY_};
}

}  // namespace engine

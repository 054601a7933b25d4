/*
 * Shows one frame as a single quad over the content size, which each successful load takes from
 * the picture until a caller sets a size.
 */
#include "engine/ui/image_view.h"

#include "engine/core/draw_list.h"
#include "engine/graphics/frame_quad.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create() {
  return createInitialized<ImageView>();
}

RefPtr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
  RefPtr<ImageView> view = create();
  if (view) view->loadTexture(name, type);
  return view;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  frame_ = loadPicture(name, type);
  // The base setter leaves sizeFromPicture_ true, so a later picture of another size resizes the
  // view again. If the load gives no frame, the last size stays.
  if (sizeFromPicture_ && frame_) Widget::setContentSize(frame_->getOriginalSize());
}

void ImageView::setContentSize(const Size& size) {
  sizeFromPicture_ = false;
  Widget::setContentSize(size);
}

void ImageView::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  if (!frame_) return;
  const auto quad = frameQuad(*frame_, Rect(Vec2::ZERO, getContentSize()));
  if (!quad) return;
  list.addQuad(frame_->getTexture(), nodeToWorld, quad->local, quad->uv, kWhite4B);
}

}  // namespace engine::ui

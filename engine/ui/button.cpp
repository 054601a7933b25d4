/*
 * Draws a push button as a single quad, choosing the picture at draw time from the widget's bright
 * and highlighted state. Loading fills one frame per state, and only the normal frame can affect
 * the content size. sizeFromPicture_ links the two: it stays true until a caller sets a size,
 * after which later loads leave the size alone.
 */
#include "engine/ui/button.h"

#include "engine/core/draw_list.h"
#include "engine/graphics/frame_quad.h"

namespace engine::ui {
namespace {

// What a dimmed button without a disabled picture multiplies its normal
// picture by: the vertex colour can darken but not desaturate, so "greyed"
// is a uniform dimming.
constexpr Color4B kDimmedTint{140, 140, 140, 255};

}  // namespace

RefPtr<Button> Button::create() {
  return createInitialized<Button>();
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type) {
  RefPtr<Button> button = create();
  if (button) button->loadTextures(normal, pressed, disabled, type);
  return button;
}

Button::Button() {
  setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  normal_ = loadPicture(name, type);
  adoptNormalSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  pressed_ = loadPicture(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  disabled_ = loadPicture(name, type);
}

void Button::setContentSize(const Size& size) {
  sizeFromPicture_ = false;
  Widget::setContentSize(size);
}

void Button::adoptNormalSize() {
  // Calls the base setter on purpose: the override would clear sizeFromPicture_, and the next
  // normal picture could no longer set the size. Without a normal picture the previous size stays.
  if (sizeFromPicture_ && normal_) Widget::setContentSize(normal_->getOriginalSize());
}

SpriteFrame* Button::getShownFrame() const {
  // Dimming is tested before highlighting, so a dimmed button held under a touch does not switch
  // to its pressed picture.
  if (!isBright()) return disabled_ ? disabled_.get() : normal_.get();
  if (isHighlighted() && pressed_) return pressed_.get();
  return normal_.get();
}

void Button::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  const SpriteFrame* frame = getShownFrame();
  if (!frame) return;
  const auto quad = frameQuad(*frame, Rect(Vec2::ZERO, getContentSize()));
  if (!quad) return;
  // The tint applies only where the normal picture stands in for a missing disabled one; a real
  // disabled picture is drawn in its own colours.
  const bool tinted = !isBright() && !disabled_;
  list.addQuad(frame->getTexture(), nodeToWorld, quad->local, quad->uv,
               tinted ? kDimmedTint : kWhite4B);
}

}  // namespace engine::ui

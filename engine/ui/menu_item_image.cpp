/*
 * Swaps a button's picture between two child nodes as its press state changes. Both image setters
 * go through replaceImage, which detaches the old node, attaches the new one and works out again
 * which is visible. The selected and unselected overrides let MenuItem record the state, then do
 * the same. Visibility is therefore derived from the press state and the two slots, whichever
 * changed last.
 */
#include "engine/ui/menu_item_image.h"

#include "engine/graphics/sprite.h"

namespace engine {

RefPtr<MenuItemImage> MenuItemImage::create() {
  return createInitialized<MenuItemImage>();
}

RefPtr<MenuItemImage> MenuItemImage::create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                            Callback callback) {
  RefPtr<MenuItemImage> item = create();
  if (!item) return nullptr;
  item->setNormalImage(std::move(normalImage));
  item->setSelectedImage(std::move(selectedImage));
  item->setCallback(std::move(callback));
  return item;
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFrameName,
                                            const std::string& selectedFrameName,
                                            Callback callback) {
  return create(
      Sprite::createWithSpriteFrameName(normalFrameName),
      selectedFrameName.empty() ? nullptr : Sprite::createWithSpriteFrameName(selectedFrameName),
      std::move(callback));
}

void MenuItemImage::replaceImage(RefPtr<Node>& slot, RefPtr<Node> image) {
  // Setting the node already held stops here; otherwise it would be removed with cleanup and added
  // straight back.
  if (slot == image) return;
  if (slot) removeChild(slot.get(), true);
  slot = std::move(image);
  if (slot) {
    // The images sit at the item's lower-left corner, whatever their anchor.
    slot->setAnchorPoint(Vec2::ZERO);
    slot->setPosition(Vec2::ZERO);
    if (slot->getParent()) slot->removeFromParentAndCleanup(false);
    addChild(slot);
  }
  updateImagesVisibility();
}

void MenuItemImage::setNormalImage(RefPtr<Node> image) {
  replaceImage(normal_, std::move(image));
  // Only the normal image sets the size, so the rectangle that containsWorldPoint tests stays the
  // same while a larger or smaller selected image shows.
  setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
}

void MenuItemImage::setSelectedImage(RefPtr<Node> image) {
  replaceImage(selected_, std::move(image));
}

void MenuItemImage::setNormalSpriteFrame(RefPtr<SpriteFrame> frame) {
  setNormalImage(Sprite::createWithSpriteFrame(std::move(frame)));
}

void MenuItemImage::setSelectedSpriteFrame(RefPtr<SpriteFrame> frame) {
  setSelectedImage(Sprite::createWithSpriteFrame(std::move(frame)));
}

void MenuItemImage::selected() {
  // The base call comes first because updateImagesVisibility reads isSelected().
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
  const bool showSelected = isSelected() && selected_;
  if (normal_) normal_->setVisible(!showSelected);
  if (selected_) selected_->setVisible(showSelected);
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/graphics/sprite_frame.h"
#include "engine/ui/menu_item.h"

namespace engine {

/// A menu button of pictures: the normal image, and the selected image shown
/// instead while a touch is held on it (the normal one stays when there is
/// no selected image). The images are nodes (usually sprites) that the item
/// holds as children at its lower-left corner. Content size = the normal
/// image's content size.
class MenuItemImage : public MenuItem {
 public:
  /// An item of two image nodes (the selected one may be null).
  static RefPtr<MenuItemImage> create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                      Callback callback);
  /// An item of two cached sprite frames, by name ("gongji001.png"); a
  /// missing name gives an image that shows nothing (said on stderr).
  static RefPtr<MenuItemImage> create(const std::string& normalFrameName,
                                      const std::string& selectedFrameName, Callback callback);
  /// An item with no images yet.
  static RefPtr<MenuItemImage> create();

  /// Replaces the normal image (null: none); the content size follows it.
  void setNormalImage(RefPtr<Node> image);
  /// Replaces the selected image (null: none).
  void setSelectedImage(RefPtr<Node> image);
  /// Shows `frame` as the normal (or selected) image, in a new sprite.
  void setNormalSpriteFrame(RefPtr<SpriteFrame> frame);
  void setSelectedSpriteFrame(RefPtr<SpriteFrame> frame);
  /// The image nodes (null when none). Non-owning.
  Node* getNormalImage() const { return normal_.get(); }
  Node* getSelectedImage() const { return selected_.get(); }

  void selected() override;
  void unselected() override;

 private:
  void replaceImage(RefPtr<Node>& slot, RefPtr<Node> image);
  void updateImagesVisibility();

  RefPtr<Node> normal_;
  RefPtr<Node> selected_;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

/// A widget that shows one picture, stretched over its content size. The
/// content size follows the picture unless a size was set with
/// setContentSize. Anchor (0.5, 0.5); takes no touches unless enabled.
class ImageView : public Widget {
 public:
  /// An image view with no picture yet.
  static RefPtr<ImageView> create();
  /// An image view of `name` (see loadTexture).
  static RefPtr<ImageView> create(const std::string& name,
                                  TextureResType type = TextureResType::LOCAL);

  /// Shows `name`, an image file (LOCAL) or a frame name (PLIST); "" or a
  /// missing name shows nothing (a missing one is said on stderr).
  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  /// The frame shown, or null. Non-owning.
  SpriteFrame* getFrame() const { return frame_.get(); }

  /// A fixed size: from now on the picture stretches over it.
  void setContentSize(const Size& size) override;

  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  RefPtr<SpriteFrame> frame_;
  bool sizeFromPicture_ = true;
};

}  // namespace engine::ui

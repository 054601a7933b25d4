#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

/// A push button with up to three pictures: normal, pressed (shown while a
/// touch is held inside it) and disabled (shown while it is dimmed). A
/// missing pressed picture shows the normal one; a dimmed button without a
/// disabled picture shows the normal one greyed. A dimmed button still takes
/// touches. Touch enabled by default; anchor (0.5, 0.5). Its content size
/// follows the normal picture unless a size was set with setContentSize.
class Button : public Widget {
 public:
  /// A button with no pictures yet.
  static RefPtr<Button> create();
  /// A button with its pictures (see loadTextures).
  static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                               const std::string& disabled = "",
                               TextureResType type = TextureResType::LOCAL);

  Button();

  /// Sets the three pictures; "" means none. Names are image files (LOCAL)
  /// or frame names (PLIST); a missing one shows nothing (said on stderr).
  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, TextureResType type = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

  /// A fixed size: from now on the pictures stretch over it.
  void setContentSize(const Size& size) override;
  /// Whether the size follows the normal picture (true until a size is set).
  bool isSizeFromPicture() const { return sizeFromPicture_; }

  /// The frame the button draws now (null: nothing), by its state.
  SpriteFrame* getShownFrame() const;
  SpriteFrame* getNormalFrame() const { return normal_.get(); }
  SpriteFrame* getPressedFrame() const { return pressed_.get(); }
  SpriteFrame* getDisabledFrame() const { return disabled_.get(); }

  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  void adoptNormalSize();

  RefPtr<SpriteFrame> normal_;
  RefPtr<SpriteFrame> pressed_;
  RefPtr<SpriteFrame> disabled_;
  bool sizeFromPicture_ = true;
};

}  // namespace engine::ui

#pragma once

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/core/event_listener_touch.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// A panel: a widget that holds other widgets, with an optional background
/// (a colour filling its rectangle, then a picture stretched over it).
/// Anchor (0, 0).
///
/// A modal panel, while it is on the stage and visible, swallows every touch
/// that begins anywhere on the screen, after the widgets inside it had their
/// chance: a touch that one of its touch-enabled widgets takes goes to that
/// widget, any other touch is claimed by the panel and reaches nothing behind
/// it (no button, no menu, no all-at-once listener such as a joystick).
class Layout : public Widget {
 public:
  /// An empty panel: no background, not modal.
  static RefPtr<Layout> create();

  Layout();

  /// Fills the rectangle with `color` (opacity separate). Default: no colour.
  void setBackGroundColor(const Color3B& color);
  /// Opacity of the background colour, 0 to 255. Default 255.
  void setBackGroundColorOpacity(std::uint8_t opacity) { colorOpacity_ = opacity; }
  /// Removes the background colour.
  void removeBackGroundColor() { hasColor_ = false; }
  bool hasBackGroundColor() const { return hasColor_; }
  /// Stretches the picture `name` over the rectangle ("" removes it).
  void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
  SpriteFrame* getBackGroundImage() const { return backGround_.get(); }

  /// Whether the panel swallows every touch (see the class comment). Default false.
  void setModal(bool modal) { modal_ = modal; }
  bool isModal() const { return modal_; }

  void onEnter() override;
  void onExit() override;
  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

 private:
  bool modalTouchBegan(Touch* touch);

  RefPtr<EventListenerTouchOneByOne> modalListener_;
  RefPtr<SpriteFrame> backGround_;
  Color3B color_ = kWhite3B;
  std::uint8_t colorOpacity_ = 255;
  bool hasColor_ = false;
  bool modal_ = false;
};

}  // namespace engine::ui

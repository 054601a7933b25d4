#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

/// The pause menu ("ui/caidan/caidan.ExportJson"), laid over the battle by
/// the HUD's pause button with the game loop paused, at z-order 2, tag 130.
/// Hero upgrade ("Button_3"), change map ("Button_4") and help ("Button_6")
/// replace it by their panel and leave the game paused; resume ("Button_7")
/// restarts the game loop and closes it; quit ("Button_5") saves the
/// progress and asks the host to leave, and leaves the menu as it is.
/// Every button acts on the ended touch only, after the click.
class SettingMenuLayer : public engine::Layer {
 public:
  /// The menu, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<SettingMenuLayer> create();

  bool init() override;
  /// Loads the layout and binds the five buttons. False without a layout.
  bool addSettingMenuBar();

  void peopleUpgradeButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void replaceMapButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void quitGameButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void helpButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};

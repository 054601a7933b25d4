#pragma once

#include <string_view>

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

/// The coin shop ("ui/goumai/goumai_1.ExportJson"), at z-order 2, tag 137,
/// opened with the game loop paused by the HUD's add-coins button or by the
/// coin-shortage panel. Its thirteen purchase buttons only ask the host for
/// purchase 1 … 13 ("pay1" … "pay13"); the host credits coins later through
/// its getPoint (see creditCoins). Close ("Button_4") resumes the game loop
/// only when neither the map panel (132) nor the upgrade panel (133) is open
/// beneath, so the player returns to that panel.
class PayLayer : public engine::Layer {
 public:
  /// The purchase buttons' widget names, purchase 1 first.
  static constexpr std::string_view kBuyButtons[13] = {
      "Button_8",  "Button_10", "Button_12", "Button_14", "Button_16", "Button_18", "Button_20",
      "Button_21", "Button_22", "Button_24", "Button_26", "Button_28", "Button_31"};

  /// The shop, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<PayLayer> create();

  bool init() override;
  /// Loads the layout and binds close and the thirteen purchases. False
  /// without a layout.
  bool addPayBar();

  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack1(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack2(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack3(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack4(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack5(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack6(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack7(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack8(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack9(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack10(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack11(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack12(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void buyButtonCallBack13(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

 private:
  /// One purchase press: the click, then the host's "pay<purchase>".
  void buy(int purchase, engine::ui::Widget::TouchEventType type);
};

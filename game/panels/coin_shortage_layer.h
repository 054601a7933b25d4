#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

/// "Not enough coins" ("ui/jinbibuzu/jinbibuzu.ExportJson"), laid over the
/// panel whose purchase failed (upgrade, map, blood refill) at z-order 2,
/// tag 134; it touches the game loop only on cancel. Buy ("Button_3") puts
/// the coin shop in its place, still paused; cancel ("Button_5") closes it
/// and resumes the game loop in every case, also with the upgrade or map
/// panel still open beneath: play then runs behind that panel.
class CoinShortageLayer : public engine::Layer {
 public:
  /// The panel, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<CoinShortageLayer> create();

  bool init() override;
  /// Loads the layout and binds buy and cancel. False without a layout.
  bool addCoinShortageBar();

  void buyButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};

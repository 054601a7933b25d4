#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

/// "Out of blood" ("ui/tilibuzu/tilibuzu_1.ExportJson"), added by the
/// normal attack when blood is out, with the game loop paused, at z-order 2,
/// tag 135. Buy ("Button_5") refills the blood to the maximum for 100 coins
/// (saved and flushed before the panel closes) and resumes play; with fewer
/// coins the coin-shortage panel takes its place, still paused, and nothing
/// changes. Cancel ("Button_6") closes it and resumes play with the blood
/// as it was, so the next attack offers the refill again.
class PhysicalShortageLayer : public engine::Layer {
 public:
  /// Coins one refill costs.
  static constexpr int kRefillPrice = 100;

  /// The panel, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<PhysicalShortageLayer> create();

  bool init() override;
  /// Loads the layout and binds buy and cancel. False without a layout.
  bool addPhysicalShortageBar();

  void buyButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};

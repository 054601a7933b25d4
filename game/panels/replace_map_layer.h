#pragma once

#include <array>
#include <cstdint>

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

namespace engine::ui {
class TextAtlas;
}

/// The map panel ("ui/ditu/ditu.ExportJson"), opened from the pause menu
/// with the game paused, at z-order 2, tag 132. Map 1 is always open; maps 2
/// and 3 are bought once (4000 and 10000 coins; an unlock is saved and
/// flushed at once and does not travel: a second press enters the map).
/// Entering the map being played only closes the panel; entering another
/// tears the battle down (releaseEnemy) and goes through the loading screen,
/// which builds the battle on the new map. Too few coins for an unlock opens
/// the coin-shortage panel above this one.
class ReplaceMapLayer : public engine::Layer {
 public:
  /// The panel, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<ReplaceMapLayer> create();

  bool init() override;
  /// Loads the layout, binds the four buttons, shows the coins and the
  /// prices, and gives unlocked maps their "enter" pictures. False without
  /// a layout.
  bool addReplaceMapBar();

  void map1_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void map2_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void map3_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  /// Tears the running battle down before a map change: stops every action,
  /// empties both enemy lists, resumes the game loop, removes every child of
  /// the battle scene (this panel included), stops its schedules and the
  /// battle music.
  static void releaseEnemy();

  /// "AtlasLabel_10": the coin count. Owned by the layout.
  engine::ui::TextAtlas* coinsLabel = nullptr;
  /// Coins that unlock map 2.
  std::int32_t map2Price = 0;
  /// Coins that unlock map 3.
  std::int32_t map3Price = 0;

 private:
  /// A press on the button of map 2 or 3.
  void lockedMapPress(engine::Ref* sender, int map, bool& unlocked, std::int32_t price);
  /// Map `map`'s price is paid: its caption says so ("Text_price2", …).
  void showPaid(int map);

  std::array<engine::ui::TextAtlas*, 3> priceCaptions_{};
};

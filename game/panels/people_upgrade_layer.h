#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

namespace engine::ui {
class TextAtlas;
}
class Hero;

/// The hero panel ("ui/shengji/shengji.ExportJson"), opened from the pause
/// menu with the game paused, at z-order 2, tag 133. It shows each hero's
/// grade, normal-attack and skill damage and the price of its next step,
/// read from three hidden preview heroes of its own; hero 2's two damage
/// figures are shown × 1.5 and hero 3's skill × 3 (the heroes' real values
/// are not scaled). A hero's button buys its next grade, or unlocks a
/// locked hero 2 or 3 for its unlock price (a locked hero is never
/// upgraded); each purchase is saved and flushed at once. Too few coins
/// opens the coin-shortage panel above this one. The hero in play takes
/// its new grade when the panel closes.
class PeopleUpgradeLayer : public engine::Layer {
 public:
  /// The panel, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<PeopleUpgradeLayer> create();

  bool init() override;
  /// Creates the three preview heroes at the record's grades and unlocks.
  void getHeroData();
  /// Loads the layout, keeps and fills the labels, gives unlocked heroes
  /// their "upgrade" pictures and binds the four buttons. False without a
  /// layout.
  bool addPeopleUpgradeBar();

  void hero1_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void hero2_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void hero3_ButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  /// "AtlasLabel_19": the coin count. The labels are owned by the layout.
  engine::ui::TextAtlas* coinsLabel = nullptr;
  /// Hidden children of the panel, one of each kind: the source of every
  /// figure shown. Null once the panel has closed.
  engine::RefPtr<Hero> previewHero1;
  engine::RefPtr<Hero> previewHero2;
  engine::RefPtr<Hero> previewHero3;
  engine::ui::TextAtlas* gradeLabel1 = nullptr;
  engine::ui::TextAtlas* attackLabel1 = nullptr;
  engine::ui::TextAtlas* skillLabel1 = nullptr;
  engine::ui::TextAtlas* priceLabel1 = nullptr;
  engine::ui::TextAtlas* gradeLabel2 = nullptr;
  engine::ui::TextAtlas* attackLabel2 = nullptr;
  engine::ui::TextAtlas* skillLabel2 = nullptr;
  engine::ui::TextAtlas* priceLabel2 = nullptr;
  engine::ui::TextAtlas* gradeLabel3 = nullptr;
  engine::ui::TextAtlas* attackLabel3 = nullptr;
  engine::ui::TextAtlas* skillLabel3 = nullptr;
  engine::ui::TextAtlas* priceLabel3 = nullptr;

 private:
  /// A press on hero `kind`'s button: upgrade, unlock or the coin shortage.
  void heroPress(engine::Ref* sender, int kind);
  /// Shows hero `kind`'s grade, damage (with its display factors) and price.
  void showHero(int kind);
  /// Shows what hero `kind`'s price buys: its unlock while locked, else its
  /// next grade.
  void showHeroState(int kind);
  Hero* previewHero(int kind) const;
  /// Hero `kind`'s grade, attack, skill and price labels.
  std::array<engine::ui::TextAtlas*, 4> cardLabels(int kind) const;

  // The captions beside each hero's price and under its figures ("Text_price1",
  // "Text_state1", …): they say whether the price unlocks or upgrades.
  std::array<engine::ui::TextAtlas*, 3> priceCaptions_{};
  std::array<engine::ui::TextAtlas*, 3> stateCaptions_{};
};

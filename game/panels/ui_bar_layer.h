#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

namespace engine::ui {
class Button;
class ImageView;
class TextAtlas;
}  // namespace engine::ui

/// The battle's heads-up display: the layout "ui/JINBIL~1/jinbilan2_1.ExportJson"
/// with the coin counter, the portrait of the hero in play and six buttons
/// (previous hero, next hero, add coins, pause, music, skill). It reads the
/// shared state of the battle through HelloWorld::single, which must be set
/// before the HUD is created. Main thread only.
class UIBarLayer : public engine::Layer {
 public:
  /// The HUD, or null when the base layer cannot be initialised.
  static engine::RefPtr<UIBarLayer> create();

  bool init() override;

  /// Loads the layout, shows the coins and the portrait, binds the buttons,
  /// and starts the battle music when music is on (else shows the music
  /// button's off look).
  void addUIBar();
  /// Shows the portrait of hero `heroNumber` and turns the live hero into
  /// that kind.
  void changeHero(int heroNumber);

  void leftChange_heroButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void rightChange_heroButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void addCoinsButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  void pauseButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  /// On the ended touch: music off (with a click) or on (without), and the look.
  void musicButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  /// On the ended touch, starts the hero's skill when mana is exactly full
  /// (the battle spends it); otherwise, and on every other touch kind,
  /// nothing happens. No click.
  void skillAttackButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  /// "AtlasLabel_3": the coin count, printed with "%lld". Owned by the layout.
  engine::ui::TextAtlas* coinsLabel = nullptr;
  /// "Image_12": the portrait "hero<n>_touxiang.png". Owned by the layout.
  engine::ui::ImageView* heroImage = nullptr;
  /// "Button_13": bright when mana is full, dimmed otherwise (others set the
  /// look; the HUD never does). Owned by the layout.
  engine::ui::Button* skillButton = nullptr;

 private:
  /// The hero switch, after its click: refused while the battle forbids it;
  /// otherwise the next unlocked hero in that direction becomes the hero in
  /// play, stored under "heroID" and flushed. Nothing when no other hero is
  /// unlocked.
  void switchHero(bool forward);
};

/// The add-coins button's own click: "music/button.wav".
inline constexpr const char* kAddCoinsSound = "music/button.wav";

/// The coin count as the HUD and the panels print it ("%lld").
std::string coinsText(long long coins);

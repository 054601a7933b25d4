/*
 * Builds the battle's HUD from its layout and turns finished touches on its buttons into changes
 * of the battle reached through HelloWorld::single. Creation runs init, which runs addUIBar:
 * widgets are looked up by name, and each button found is bound to a member handler that ignores
 * every touch kind but ENDED. Both arrow buttons end in switchHero, which brings the battle, the
 * player record and the store up to date before changeHero shows the result. The shop and the
 * pause menu are created first, and the game loop is paused only once they exist.
 */
#include "game/panels/ui_bar_layer.h"

#include <cstdio>
#include <string>

#include "engine/platform/audio_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_atlas.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/panels/hero_switch.h"
#include "game/panels/label_fit.h"
#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/panels/pay_layer.h"
#include "game/panels/setting_menu_layer.h"
#include "game/shell/bg_music.h"
#include "game/shell/music_button_looks.h"

using engine::ui::Button;
using engine::ui::Widget;

namespace {

// The name is a frame inside an atlas, not a file, which is why it is loaded as PLIST; 2 gives
// "hero2_touxiang.png". The number is not checked here.
std::string portraitFrame(int heroNumber) {
  char name[64];
  std::snprintf(name, sizeof name, "hero%d_touxiang.png", heroNumber);
  return name;
}

}  // namespace

// The longest 64-bit count takes a sign, 19 digits and the terminator, 21 bytes, so the buffer
// never cuts it.
std::string coinsText(long long coins) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", coins);
  return text;
}

engine::RefPtr<UIBarLayer> UIBarLayer::create() {
  return engine::createInitialized<UIBarLayer>();
}

// A layout that cannot be loaded does not fail init: the HUD then exists with null widget
// pointers, so whoever uses them tests them first.
bool UIBarLayer::init() {
  if (!Layer::init()) return false;
  addUIBar();
  return true;
}

// Both early returns also skip the binding and the start of the music.
void UIBarLayer::addUIBar() {
  const engine::RefPtr<Widget> layout =
      engine::ui::loadLayout("ui/JINBIL~1/jinbilan2_1.ExportJson");
  if (!layout) return;
  addChild(layout, 1);
  // The HUD shows the battle it belongs to; without one it stays a bare layout.
  if (!HelloWorld::single) return;
  const Player& player = HelloWorld::single->player;

  coinsLabel = engine::ui::findWidgetAs<engine::ui::TextAtlas>(layout.get(), "AtlasLabel_3");
  if (coinsLabel) {
    // A long count is drawn smaller rather than run under the add-coins button.
    fitLabelBefore(*coinsLabel, engine::ui::findWidgetAs<Button>(layout.get(), "Button_5"));
    coinsLabel->setString(coinsText(player.coinsNumber));
  }
  heroImage = engine::ui::findWidgetAs<engine::ui::ImageView>(layout.get(), "Image_12");
  if (heroImage)
    heroImage->loadTexture(portraitFrame(player.heroID), engine::ui::TextureResType::PLIST);

  // The listener copies `this` and `handler`, because it runs on later touches, when the
  // references this lambda holds to addUIBar's locals are dead. The result is null when the layout
  // has no such button.
  auto bind = [&](const char* name,
                  void (UIBarLayer::*handler)(engine::Ref*, Widget::TouchEventType)) {
    Button* button = engine::ui::findWidgetAs<Button>(layout.get(), name);
    if (button) {
      button->addTouchEventListener(
          [this, handler](engine::Ref* sender, Widget::TouchEventType type) {
            (this->*handler)(sender, type);
          });
    }
    return button;
  };
  bind("Button_8", &UIBarLayer::leftChange_heroButtonCallBack);
  bind("Button_7", &UIBarLayer::rightChange_heroButtonCallBack);
  bind("Button_5", &UIBarLayer::addCoinsButtonCallBack);
  bind(kPauseButtonName, &UIBarLayer::pauseButtonCallBack);
  Button* music = bind(kHudMusicButtonName, &UIBarLayer::musicButtonCallBack);
  // This is what starts the battle music.
  if (!isBgMusic) {
    if (music) showMusicOffLook(*music);
  } else {
    engine::AudioEngine::getInstance().playBackgroundMusic(kBackgroundMusic, true);
  }
  // Kept as a member because creditKillCoins brightens it once mana is full.
  skillButton = bind(kSkillButtonName, &UIBarLayer::skillAttackButtonCallBack);
}

// Neither the record nor the store is written here; switchHero does that before calling. Portrait
// and live hero are each skipped on their own when absent.
void UIBarLayer::changeHero(int heroNumber) {
  if (heroImage)
    heroImage->loadTexture(portraitFrame(heroNumber), engine::ui::TextureResType::PLIST);
  if (HelloWorld::single && HelloWorld::single->hero)
    HelloWorld::single->hero->changeHero(heroNumber);
}

void UIBarLayer::musicButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  toggleMusic(sender);
}

// The click comes before the decision, so a switch that is then refused still clicks.
void UIBarLayer::leftChange_heroButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  switchHero(false);
}

void UIBarLayer::rightChange_heroButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  switchHero(true);
}

void UIBarLayer::switchHero(bool forward) {
  HelloWorld* battle = HelloWorld::single;
  if (!battle || !battle->canSwitchHero) return;
  const std::optional<int> next =
      findSwitchHero(battle->currentHeroId, forward, isHeroUnlockStored);
  // Stopping here when the hero would stay the same spares a needless store and flush.
  if (!next || *next == battle->currentHeroId) return;
  // The hero in play is held twice: the next search starts from currentHeroId, while saveHeroData
  // writes player.heroID. If only one changed, the search would start from the old hero or a later
  // save would put the old one back.
  battle->currentHeroId = *next;
  battle->player.heroID = *next;
  Player::storeHeroId(*next);
  // Flushed at once, so that an app killed now still comes back with this hero.
  Player::flushStore();
  changeHero(*next);
}

void UIBarLayer::addCoinsButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  // playEffectOnce ignores isBgMusic, so the flag is tested here.
  if (isBgMusic) playEffectOnce(kAddCoinsSound);
  engine::RefPtr<PayLayer> shop = PayLayer::create();
  if (!shop) return;
  pauseGameLoop();
  openPanel(shop, kPayTag);
}

void UIBarLayer::pauseButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  engine::RefPtr<SettingMenuLayer> menu = SettingMenuLayer::create();
  // Without its menu the game would stay paused with nothing to resume it.
  if (!menu) return;
  pauseGameLoop();
  openPanel(menu, kSettingMenuTag);
}

// Comparing for equality works because collectCoins caps mana at maxMana: 998 plus 4 for one coin
// becomes 1000, not 1002.
void UIBarLayer::skillAttackButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  // Only a full bar allows the skill, whatever look the button shows; the
  // press itself makes no sound.
  if (battle->player.currentMana == battle->player.maxMana) battle->heroSkillAttackCallback();
}

/*
 * Lets the player buy maps 2 and 3 and move the battle to another map. Building the panel reads
 * the battle's player record for coins and unlock flags; a purchase writes that record and the
 * store, then refreshes the pressed button, the caption and the counter in place. Entering a
 * different map destroys the battle's children, this panel among them, before the new map number
 * is stored and the loading scene takes over. Code that runs after such a move must therefore not
 * touch the panel.
 */
#include "game/panels/replace_map_layer.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/audio_engine.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_atlas.h"
#include "game/actors/g_enemy.h"
#include "game/battle/hello_world.h"
#include "game/panels/coin_shortage_layer.h"
#include "game/panels/label_fit.h"
#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/asset_manifest.h"
#include "game/shell/bg_music.h"
#include "game/shell/g_load.h"

using engine::ui::TextAtlas;
using engine::ui::Widget;

namespace {

constexpr const char* kEnterNormal = "jinru1.png";
constexpr const char* kEnterPressed = "jinru2.png";
// How far inside a card's picture its rim ends.
constexpr float kCardBorderPoints = assetManifest::kPanelCardInsetPoints;

void setLabel(Widget* layout, const char* name, const std::string& text) {
  if (auto* label = engine::ui::findWidgetAs<TextAtlas>(layout, name)) label->setString(text);
}

// Entering map `map`: the one being played only closes the panel; any other
// replaces the battle. The panel is gone after releaseEnemy(), so this uses
// nothing of it.
void travelToMap(int map) {
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  // On this route the battle goes on as it was, so the pause has to be lifted here.
  if (battle->player.mapNumber == map) {
    closePanel(kReplaceMapTag);
    resumeGameLoop();
    return;
  }
  ReplaceMapLayer::releaseEnemy();
  // Only the store gets the new number; the record of the battle being torn down keeps the old
  // one. It is flushed before the loading scene is created.
  Player::storeMapNumber(map);
  Player::flushStore();
  engine::Director::getInstance()->replaceScene(GLoad::createScene());
}

}  // namespace

engine::RefPtr<ReplaceMapLayer> ReplaceMapLayer::create() {
  return engine::createInitialized<ReplaceMapLayer>();
}

bool ReplaceMapLayer::init() {
  if (!Layer::init()) return false;
  // Both prices are set before the layout is filled, since addReplaceMapBar() prints them and they
  // start at 0.
  map2Price = 4000;
  map3Price = 10000;
  return addReplaceMapBar();
}

bool ReplaceMapLayer::addReplaceMapBar() {
  Widget* layout = addPanelLayout(*this, "ui/ditu/ditu.ExportJson");
  if (!layout) return false;
  // Null without a running battle: the panel still builds, but coins and unlock states stay as the
  // layout has them.
  const Player* player = HelloWorld::single ? &HelloWorld::single->player : nullptr;
  engine::ui::Button* close =
      bindButton(this, layout, "Button_4", &ReplaceMapLayer::cancelButtonCallBack);
  coinsLabel = engine::ui::findWidgetAs<TextAtlas>(layout, "AtlasLabel_10");
  if (coinsLabel) fitLabelBefore(*coinsLabel, close);
  if (coinsLabel && player) coinsLabel->setString(coinsText(player->coinsNumber));
  bindButton(this, layout, "Button_5", &ReplaceMapLayer::map1_ButtonCallBack);
  setLabel(layout, "AtlasLabel_5", intText(0));
  engine::ui::Button* map2 =
      bindButton(this, layout, "Button_9", &ReplaceMapLayer::map2_ButtonCallBack);
  if (player && player->areMapUnlock2) showUnlockedLook(map2, kEnterNormal, kEnterPressed);
  setLabel(layout, "AtlasLabel_5_0", intText(map2Price));
  engine::ui::Button* map3 =
      bindButton(this, layout, "Button_10", &ReplaceMapLayer::map3_ButtonCallBack);
  if (player && player->areMapUnlock3) showUnlockedLook(map3, kEnterNormal, kEnterPressed);
  setLabel(layout, "AtlasLabel_5_1", intText(map3Price));

  // Each price stays inside its map's card; the caption beside it says
  // whether it is still to pay.
  const char* prices[] = {"AtlasLabel_5", "AtlasLabel_5_0", "AtlasLabel_5_1"};
  for (int map = 1; map <= 3; ++map) {
    priceCaptions_[map - 1] =
        engine::ui::findWidgetAs<TextAtlas>(layout, "Text_price" + intText(map));
    auto* price = engine::ui::findWidgetAs<TextAtlas>(layout, prices[map - 1]);
    const auto* card =
        engine::ui::findWidgetAs<engine::ui::ImageView>(layout, "Image_card" + intText(map));
    // The price texts are already set at this point. A missing card picture leaves its price
    // without a width limit.
    if (price && card) fitLabelBefore(*price, card->getBoundingBox().getMaxX() - kCardBorderPoints);
  }
  // Comes after the loop because showPaid() looks the caption up in the array filled there.
  if (player) {
    if (player->areMapUnlock2) showPaid(2);
    if (player->areMapUnlock3) showPaid(3);
  }
  return true;
}

void ReplaceMapLayer::showPaid(int map) {
  // Captions are stored from 0, so map 2 uses slot 1.
  if (TextAtlas* caption = priceCaptions_[map - 1]) caption->setString("PAID");
}

void ReplaceMapLayer::map1_ButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  travelToMap(1);
}

void ReplaceMapLayer::map2_ButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  // The battle is checked before its flag is passed on by reference, and lockedMapPress() relies
  // on this check.
  if (type != Widget::TouchEventType::ENDED || !HelloWorld::single) return;
  lockedMapPress(sender, 2, HelloWorld::single->player.areMapUnlock2, map2Price);
}

void ReplaceMapLayer::map3_ButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED || !HelloWorld::single) return;
  lockedMapPress(sender, 3, HelloWorld::single->player.areMapUnlock3, map3Price);
}

void ReplaceMapLayer::lockedMapPress(engine::Ref* sender, int map, bool& unlocked,
                                     std::int32_t price) {
  Player& player = HelloWorld::single->player;
  if (unlocked) {
    playButtonClick();
    // This may remove the panel, so nothing but the return follows.
    travelToMap(map);
    return;
  }
  // With 4000 coins map 2 can be bought, leaving 0; with 3999 the shortage panel opens.
  if (player.coinsNumber >= std::int64_t{price}) {
    playPurchaseSound();
    // Writes through the reference into the player record, so the next press on this button takes
    // the travel branch above.
    unlocked = true;
    player.coinsNumber -= price;
    Player::storeMapUnlock(map, true);
    Player::storeCoinsNumber(player.coinsNumber);
    Player::flushStore();
    if (coinsLabel) coinsLabel->setString(coinsText(player.coinsNumber));
    showUnlockedLook(sender, kEnterNormal, kEnterPressed);
    showPaid(map);
    return;
  }
  playButtonClick();
  // Record and store are unchanged here, and the map panel stays open for another try.
  openPanel(CoinShortageLayer::create(), kCoinShortageTag);
}

void ReplaceMapLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  closePanel(kReplaceMapTag);
  resumeGameLoop();
  // A purchase refreshes only the panel's counter, so the HUD catches up here.
  showCoinsOnHud();
}

void ReplaceMapLayer::releaseEnemy() {
  HelloWorld* battle = HelloWorld::single;
  engine::Director* director = engine::Director::getInstance();
  // Actions stop first, while the nodes they move still exist.
  director->getActionManager()->removeAllActions();
  if (battle) {
    // The lists are emptied before the children are removed, so they hold no enemies once the
    // scene is taken apart.
    battle->enemyVect.clear();
    battle->npc16Vect.clear();
  }
  // Leaving for another map skips resumeGameLoop(), so the pause is ended here, ahead of the scene
  // change.
  director->resume();
  if (battle) {
    // This takes the calling panel out too; being static, the method needs no member of it
    // afterwards.
    battle->removeAllChildrenWithCleanup(true);
    battle->unscheduleAllCallbacks();
  }
  engine::AudioEngine::getInstance().stopBackgroundMusic(false);
}

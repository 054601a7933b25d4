/*
 * Offers a blood refill for coins while the game loop is paused. Buying with enough coins updates
 * the battle's record and the HUD, stores both values, then closes the panel and resumes;
 * cancelling just closes and resumes. With too few coins the coin-shortage panel replaces this one
 * and the pause stays in force.
 */
#include "game/panels/physical_shortage_layer.h"

#include <cstdint>

#include "engine/ui/progress_timer.h"
#include "game/battle/hello_world.h"
#include "game/panels/coin_shortage_layer.h"
#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/shell/bg_music.h"

using engine::ui::Widget;

engine::RefPtr<PhysicalShortageLayer> PhysicalShortageLayer::create() {
  return engine::createInitialized<PhysicalShortageLayer>();
}

bool PhysicalShortageLayer::init() {
  if (!Layer::init()) return false;
  return addPhysicalShortageBar();
}

bool PhysicalShortageLayer::addPhysicalShortageBar() {
  Widget* layout = addPanelLayout(*this, "ui/tilibuzu/tilibuzu_1.ExportJson");
  if (!layout) return false;
  bindButton(this, layout, "Button_5", &PhysicalShortageLayer::buyButtonCallBack);
  bindButton(this, layout, "Button_6", &PhysicalShortageLayer::cancelButtonCallBack);
  return true;
}

void PhysicalShortageLayer::buyButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  Player& player = battle->player;
  // Exactly 100 coins still buy a refill and leave 0.
  if (player.coinsNumber < std::int64_t{kRefillPrice}) {
    engine::RefPtr<CoinShortageLayer> shortage = CoinShortageLayer::create();
    // If the other panel cannot be built, this one stays open, so its cancel button can still end
    // the pause.
    if (!shortage) return;
    openPanel(shortage, kCoinShortageTag);
    closePanel(kPhysicalShortageTag);
    return;
  }
  player.currentBlood = player.maxBlood;
  // The bar works in percent, and blood equal to its maximum is 100 whatever that maximum is.
  if (battle->heroBloodBar) battle->heroBloodBar->setPercentage(100);
  player.coinsNumber -= kRefillPrice;
  battle->stats.refillsBought += 1;
  showCoinsOnHud();
  Player::storeBlood(player.currentBlood);
  Player::storeCoinsNumber(player.coinsNumber);
  Player::flushStore();
  closePanel(kPhysicalShortageTag);
  resumeGameLoop();
}

void PhysicalShortageLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  closePanel(kPhysicalShortageTag);
  resumeGameLoop();
}

#include "game/shell/coin_credit.h"

#include "engine/platform/settings_store.h"
#include "engine/ui/text_atlas.h"
#include "game/battle/hello_world.h"
#include "game/panels/ui_bar_layer.h"
#include "game/progress/player.h"

void creditCoins(std::int32_t amount) {
  engine::SettingsStore& store = engine::SettingsStore::getInstance();
  HelloWorld* battle = HelloWorld::single;
  if (!battle) {
    // Read the way a new record would: an absent key is the first start's 500.
    const std::int64_t stored = store.getIntegerForKey("coinsNumber", 500);
    Player::storeCoinsNumber(stored + amount);
    (void)store.flush();
    return;
  }
  Player& player = battle->player;
  player.coinsNumber += amount;
  if (battle->uiBar && battle->uiBar->coinsLabel)
    battle->uiBar->coinsLabel->setString(coinsText(player.coinsNumber));
  Player::storeCoinsNumber(player.coinsNumber);
  (void)store.flush();
  // The map panel's and the upgrade panel's counters follow with the panels.
}

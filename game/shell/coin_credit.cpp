/*
 * Adds purchased coins to whichever count is current: the live battle's player record, or the
 * stored value when no battle exists. Both paths end by storing the new count and flushing it.
 */
#include "game/shell/coin_credit.h"

#include "engine/platform/settings_store.h"
#include "engine/ui/text_atlas.h"
#include "game/battle/hello_world.h"
#include "game/panels/panel_tags.h"
#include "game/panels/people_upgrade_layer.h"
#include "game/panels/replace_map_layer.h"
#include "game/panels/ui_bar_layer.h"
#include "game/progress/player.h"

void creditCoins(std::int32_t amount) {
  engine::SettingsStore& store = engine::SettingsStore::getInstance();
  HelloWorld* battle = HelloWorld::single;
  if (!battle) {
    // Read the way a new record would: an absent key is the first start's 500.
    const std::int64_t stored = store.getIntegerForKey("coinsNumber", 500);
    // The sum is taken in 64 bits: a stored 500 plus 100 stores 600.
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
  // Every counter on screen shows the new count.
  auto* map = battle->getChildByTag<ReplaceMapLayer>(kReplaceMapTag);
  // A panel that is not open is skipped, as is one whose label is not set.
  if (map && map->coinsLabel) map->coinsLabel->setString(coinsText(player.coinsNumber));
  auto* upgrade = battle->getChildByTag<PeopleUpgradeLayer>(kPeopleUpgradeTag);
  if (upgrade && upgrade->coinsLabel) upgrade->coinsLabel->setString(coinsText(player.coinsNumber));
}

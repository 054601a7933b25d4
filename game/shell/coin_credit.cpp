/*
 * Credits coins to the player and refreshes the displays of the count, working on the battle's
 * live record, or on the store alone when there is no battle.
 */
#include "game/shell/coin_credit.h"

#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "game/battle/hello_world.h"
#include "game/panels/panel_support.h"
#include "game/panels/ui_bar_layer.h"
#include "game/progress/player.h"

void creditCoins(std::int32_t amount) {
  HelloWorld* battle = HelloWorld::single;
  if (!battle) {
    Player::storeCoinsNumber(Player::storedCoinsNumber() + amount);
    Player::flushStore();
    return;
  }
  // During a battle the record must change too, since its next save would overwrite a count
  // changed only in the store.
  Player& player = battle->player;
  player.coinsNumber += amount;
  showCoinsOnHud();
  Player::storeCoinsNumber(player.coinsNumber);
  Player::flushStore();
  showCoinsOnOpenPanels();
}

// collectCoins has already stored and flushed coins and mana, so only the displays and the
// battle's statistics are left to update.
void creditKillCoins(HelloWorld& battle, int value) {
  Player& player = battle.player;
  const bool manaFull = player.collectCoins(value);
  showCoinsOnHud();
  showCoinsOnOpenPanels();
  if (manaFull && battle.uiBar && battle.uiBar->skillButton)
    battle.uiBar->skillButton->setBright(true);
  if (battle.heroManaBar)
    battle.heroManaBar->setPercentage(
        static_cast<float>(Player::barPercent(player.currentMana, player.maxMana)));
  battle.stats.coinsEarned += value;
}

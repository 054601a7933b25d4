/*
 * Loads the player's progress from the settings store and writes it back. The constructor fixes
 * the limits, loads each group of fields and saves it again at once; later saves are made by the
 * callers. Two static helpers hold the rules for storing a coin count and for turning a value into
 * a bar percentage.
 */
#include "game/progress/player.h"

#include <algorithm>
#include <limits>

#include "engine/platform/settings_store.h"

namespace {

engine::SettingsStore& store() {
  return engine::SettingsStore::getInstance();
}

}  // namespace

Player::Player() {
  attackBloodCost = 10;
  manaPerCoin = 4;
  maxMana = 1000;
  maxBlood = 1000;
  // The limits above must be set first, because maxBlood and maxMana are the defaults for these
  // reads.
  currentBlood = store().getIntegerForKey("currentBlood", maxBlood);
  currentMana = store().getIntegerForKey("currentMana", maxMana);
  coinsNumber = store().getIntegerForKey("coinsNumber", 500);
  heroID = store().getIntegerForKey("heroID", 1);
  initHero();
  // Each save has to follow its own load: the fields have no initial values, so saving earlier
  // would store indeterminate ones.
  saveHeroData();
  initMap();
  saveMap();
}

void Player::initHero() {
  grade1 = store().getIntegerForKey("grade1", 1);
  grade2 = store().getIntegerForKey("grade2", 1);
  grade3 = store().getIntegerForKey("grade3", 1);
  areHeroUnlock1 = store().getBoolForKey("areHeroUnlock1", true);
  areHeroUnlock2 = store().getBoolForKey("areHeroUnlock2", false);
  areHeroUnlock3 = store().getBoolForKey("areHeroUnlock3", false);
}

void Player::saveHeroData() {
  engine::SettingsStore& settings = store();
  settings.setIntegerForKey("currentBlood", currentBlood);
  settings.setIntegerForKey("currentMana", currentMana);
  storeCoinsNumber(coinsNumber);
  settings.setIntegerForKey("heroID", heroID);
  settings.setIntegerForKey("grade1", grade1);
  settings.setIntegerForKey("grade2", grade2);
  settings.setIntegerForKey("grade3", grade3);
  settings.setBoolForKey("areHeroUnlock1", areHeroUnlock1);
  settings.setBoolForKey("areHeroUnlock2", areHeroUnlock2);
  settings.setBoolForKey("areHeroUnlock3", areHeroUnlock3);
  // A failed flush is not the player's concern: the store reports it on
  // stderr and keeps the values for the next flush.
  (void)settings.flush();
}

void Player::initMap() {
  areMapUnlock2 = store().getBoolForKey("areMapUnlock2", false);
  areMapUnlock3 = store().getBoolForKey("areMapUnlock3", false);
  mapNumber = store().getIntegerForKey("mapNumber", 1);
}

void Player::saveMap() {
  engine::SettingsStore& settings = store();
  settings.setBoolForKey("areMapUnlock2", areMapUnlock2);
  settings.setBoolForKey("areMapUnlock3", areMapUnlock3);
  settings.setIntegerForKey("mapNumber", mapNumber);
  (void)settings.flush();
}

std::int32_t Player::storedCoinsValue(std::int64_t coins) {
  using Limits = std::numeric_limits<std::int32_t>;
  // The clamp is done in 64 bits, before narrowing: 3000000000 coins are stored as 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, Limits::min(), Limits::max()));
}

void Player::storeCoinsNumber(std::int64_t coins) {
  store().setIntegerForKey("coinsNumber", storedCoinsValue(coins));
}

int Player::barPercent(std::int32_t value, std::int32_t maximum) {
  if (maximum == 0) return 0;
  // Multiplying first keeps the fraction: 999 of 1000 gives 99, where dividing first would give 0.
  // The result is not limited to 0 to 100; a blood of -50 of 1000 gives -5.
  return static_cast<int>(static_cast<std::int64_t>(value) * 100 / maximum);
}

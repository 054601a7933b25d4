/*
 * Keeps the player's record and the settings store in step. Construction reads each stored field,
 * with a default for a missing key, then writes them all back. Later changes go through the static
 * one-key writers, and flushStore must follow to hand them on. Being static, these need no Player,
 * so progress can also be read and written outside a battle.
 */
#include "game/progress/player.h"

#include <algorithm>
#include <limits>

#include "engine/platform/settings_store.h"
#include "game/progress/stored_keys.h"

namespace {

engine::SettingsStore& store() {
  return engine::SettingsStore::getInstance();
}

constexpr std::int64_t kFirstCoins = 500;

}  // namespace

// The order matters: maxBlood and maxMana are the defaults of the two reads after them, and the
// members have no initial values, so each init call must come before the save that writes its
// fields.
Player::Player() {
  attackBloodCost = 10;
  manaPerCoin = 4;
  maxMana = 1000;
  maxBlood = 1000;
  currentBlood = store().getIntegerForKey(storedKeys::kCurrentBlood, maxBlood);
  currentMana = store().getIntegerForKey(storedKeys::kCurrentMana, maxMana);
  coinsNumber = storedCoinsNumber();
  heroID = store().getIntegerForKey(storedKeys::kHeroId, 1);
  initHero();
  saveHeroData();
  initMap();
  saveMap();
}

void Player::initHero() {
  grade1 = storedGrade(1, 1);
  grade2 = storedGrade(2, 1);
  grade3 = storedGrade(3, 1);
  // Hero 1 is unlocked by default, which matches the default heroID of 1, so a new store starts
  // with a playable hero.
  areHeroUnlock1 = storedHeroUnlock(1, true);
  areHeroUnlock2 = storedHeroUnlock(2, false);
  areHeroUnlock3 = storedHeroUnlock(3, false);
}

// Writes the members as they stand, over whatever the one-key writers stored meanwhile. A change
// stored through those must also be made in the live record, or this puts the old value back.
void Player::saveHeroData() {
  storeBlood(currentBlood);
  storeMana(currentMana);
  storeCoinsNumber(coinsNumber);
  storeHeroId(heroID);
  storeGrade(1, grade1);
  storeGrade(2, grade2);
  storeGrade(3, grade3);
  storeHeroUnlock(1, areHeroUnlock1);
  storeHeroUnlock(2, areHeroUnlock2);
  storeHeroUnlock(3, areHeroUnlock3);
  flushStore();
}

void Player::initMap() {
  areMapUnlock2 = store().getBoolForKey(storedKeys::mapUnlock(2), false);
  areMapUnlock3 = store().getBoolForKey(storedKeys::mapUnlock(3), false);
  mapNumber = storedMapNumber();
}

void Player::saveMap() {
  storeMapUnlock(2, areMapUnlock2);
  storeMapUnlock(3, areMapUnlock3);
  storeMapNumber(mapNumber);
  flushStore();
}

// 3,000,000,000 becomes 2,147,483,647; the cast alone would turn it into a negative count.
std::int32_t Player::storedCoinsValue(std::int64_t coins) {
  using Limits = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, Limits::min(), Limits::max()));
}

void Player::storeCoinsNumber(std::int64_t coins) {
  store().setIntegerForKey(storedKeys::kCoinsNumber, storedCoinsValue(coins));
}

// With mana 990, 5 coins add 20 and the sum 1010 is held at 1000, so the result is true. It is
// also true when mana was full before. The count in memory is not clamped, only its stored copy.
bool Player::collectCoins(int coins) {
  coinsNumber += coins;
  // In 64 bits: a stored mana near the 32-bit limit must not wrap.
  const std::int64_t mana = std::min<std::int64_t>(
      std::int64_t{currentMana} + std::int64_t{coins} * manaPerCoin, maxMana);
  currentMana = static_cast<std::int32_t>(mana);
  storeCoinsNumber(coinsNumber);
  storeMana(currentMana);
  flushStore();
  return currentMana == maxMana;
}

void Player::storeBlood(std::int32_t blood) {
  store().setIntegerForKey(storedKeys::kCurrentBlood, blood);
}

void Player::storeMana(std::int32_t mana) {
  store().setIntegerForKey(storedKeys::kCurrentMana, mana);
}

void Player::storeHeroId(std::int32_t hero) {
  store().setIntegerForKey(storedKeys::kHeroId, hero);
}

void Player::storeMapNumber(std::int32_t map) {
  store().setIntegerForKey(storedKeys::kMapNumber, map);
}

void Player::storeGrade(int hero, std::int32_t grade) {
  store().setIntegerForKey(storedKeys::grade(hero), grade);
}

void Player::storeHeroUnlock(int hero, bool unlocked) {
  store().setBoolForKey(storedKeys::heroUnlock(hero), unlocked);
}

void Player::storeMapUnlock(int map, bool unlocked) {
  store().setBoolForKey(storedKeys::mapUnlock(map), unlocked);
}

void Player::flushStore() {
  (void)store().flush();
}

std::int32_t Player::storedGrade(int hero, std::int32_t absent) {
  return store().getIntegerForKey(storedKeys::grade(hero), absent);
}

bool Player::storedHeroUnlock(int hero, bool absent) {
  return store().getBoolForKey(storedKeys::heroUnlock(hero), absent);
}

std::int32_t Player::storedMapNumber() {
  return store().getIntegerForKey(storedKeys::kMapNumber, 1);
}

// Widened to 64 bits so that a caller can add to a count near the 32-bit limit without overflow.
std::int64_t Player::storedCoinsNumber() {
  return store().getIntegerForKey(storedKeys::kCoinsNumber, kFirstCoins);
}

// Division truncates, so 999 of 1000 gives 99 and only a full bar reaches 100. The result is not
// held to 0 to 100: a blood of -50 gives -5.
int Player::barPercent(std::int32_t value, std::int32_t maximum) {
  if (maximum == 0) return 0;
  return static_cast<int>(static_cast<std::int64_t>(value) * 100 / maximum);
}

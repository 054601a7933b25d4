#include "game/progress/player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/platform/settings_format.h"
#include "engine/platform/settings_store.h"
#include "tests/game_shell/temp_store.h"

namespace {

using engine::SettingsEntries;
using engine::SettingsValue;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// What the first start leaves in the store, every key the record knows.
const SettingsEntries kFirstStart{
    {"currentBlood", 1000},
    {"currentMana", 1000},
    {"coinsNumber", 500},
    {"heroID", 1},
    {"grade1", 1},
    {"grade2", 1},
    {"grade3", 1},
    {"areHeroUnlock1", true},
    {"areHeroUnlock2", false},
    {"areHeroUnlock3", false},
    {"areMapUnlock2", false},
    {"areMapUnlock3", false},
    {"mapNumber", 1},
};

// Takes the expected values from the first start, so it fits only a player whose fields are still
// at their defaults. A key that is not in kFirstStart makes at() throw.
SettingsEntries only(std::initializer_list<const char*> keys) {
  SettingsEntries subset;
  for (const char* key : keys) subset.emplace(key, kFirstStart.at(key));
  return subset;
}

TEST(Player, FirstStartWritesEveryKeyWithItsDefaultAndFlushes) {
  TempStore temp;
  const Player player;
  EXPECT_EQ(temp.store().entries(), kFirstStart);
  EXPECT_FALSE(temp.store().hasUnflushedChanges());
  // A separate store reads the file itself, so the defaults were written out and not just held in
  // memory.
  EXPECT_EQ(engine::SettingsStore(temp.path()).entries(), kFirstStart);

  EXPECT_EQ(player.attackBloodCost, 10);
  EXPECT_EQ(player.manaPerCoin, 4);
  EXPECT_EQ(player.maxMana, 1000);
  EXPECT_EQ(player.maxBlood, 1000);
  EXPECT_EQ(player.currentMana, player.maxMana);  // the skill is available at once
  EXPECT_EQ(player.coinsNumber, 500);
}

TEST(Player, LoadsStoredValuesUnchanged) {
  TempStore temp;
  engine::SettingsStore& store = temp.store();
  // Several values lie outside what play would give, such as blood -100, hero 7 and map 0. Loading
  // must pass them on without clamping or repairing them.
  store.setIntegerForKey("currentBlood", -100);
  store.setIntegerForKey("currentMana", 996);
  store.setIntegerForKey("coinsNumber", kInt32Max);
  store.setIntegerForKey("heroID", 7);
  store.setIntegerForKey("grade1", 4);
  store.setIntegerForKey("grade2", -2);
  store.setIntegerForKey("grade3", 9);
  store.setBoolForKey("areHeroUnlock1", false);
  store.setBoolForKey("areHeroUnlock2", true);
  store.setBoolForKey("areHeroUnlock3", true);
  store.setBoolForKey("areMapUnlock2", true);
  store.setBoolForKey("areMapUnlock3", true);
  store.setIntegerForKey("mapNumber", 0);
  // All keys of the record are set by now, so building the player has no default to add and the
  // store must still equal this snapshot afterwards.
  const SettingsEntries before = store.entries();

  const Player player;
  EXPECT_EQ(player.currentBlood, -100);
  EXPECT_EQ(player.currentMana, 996);
  EXPECT_EQ(player.coinsNumber, kInt32Max);
  EXPECT_EQ(player.heroID, 7);
  EXPECT_EQ(player.grade1, 4);
  EXPECT_EQ(player.grade2, -2);
  EXPECT_EQ(player.grade3, 9);
  EXPECT_FALSE(player.areHeroUnlock1);
  EXPECT_TRUE(player.areHeroUnlock2);
  EXPECT_TRUE(player.areHeroUnlock3);
  EXPECT_TRUE(player.areMapUnlock2);
  EXPECT_TRUE(player.areMapUnlock3);
  EXPECT_EQ(player.mapNumber, 0);
  // Loading and saving back changes no stored value.
  EXPECT_EQ(store.entries(), before);
}

TEST(Player, EachSaveWritesOnlyItsOwnHalf) {
  TempStore temp;
  Player player;
  struct Case {
    const char* what;
    void (Player::*save)();
    SettingsEntries written;
  };
  const Case cases[] = {
      {"saveMap", &Player::saveMap, only({"areMapUnlock2", "areMapUnlock3", "mapNumber"})},
      {"saveHeroData", &Player::saveHeroData,
       only({"currentBlood", "currentMana", "coinsNumber", "heroID", "grade1", "grade2", "grade3",
             "areHeroUnlock1", "areHeroUnlock2", "areHeroUnlock3"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store is empty after this call, so the entries found below come from this one save. The
    // player keeps its first-start values from case to case.
    temp.fresh();
    (player.*c.save)();
    EXPECT_EQ(temp.store().entries(), c.written);
    EXPECT_FALSE(temp.store().hasUnflushedChanges());
  }
}

TEST(Player, InitOperationsReloadTheirHalfOnly) {
  TempStore temp;
  Player player;
  engine::SettingsStore& store = temp.store();
  // The store changes after the player has loaded, so memory keeps the defaults until an init
  // call. After initHero the map number is still 1 although the store holds 3; initMap then brings
  // in the 3.
  store.setIntegerForKey("grade2", 5);
  store.setBoolForKey("areHeroUnlock3", true);
  store.setIntegerForKey("mapNumber", 3);
  store.setBoolForKey("areMapUnlock2", true);

  player.initHero();
  EXPECT_EQ(player.grade2, 5);
  EXPECT_TRUE(player.areHeroUnlock3);
  EXPECT_EQ(player.mapNumber, 1);
  EXPECT_FALSE(player.areMapUnlock2);

  player.initMap();
  EXPECT_EQ(player.mapNumber, 3);
  EXPECT_TRUE(player.areMapUnlock2);
}

TEST(Player, CoinsBeyondTheStoredRangeAreStoredClamped) {
  struct Case {
    std::int64_t coins;
    std::int32_t stored;
  };
  // Coins are counted in 64 bits but stored in 32, and values outside that range stop at the
  // nearest limit: 2147483648 is stored as 2147483647. Negative counts within the range are kept.
  const Case cases[] = {
      {0, 0},
      {-5, -5},
      {kInt32Max, kInt32Max},
      {std::int64_t{kInt32Max} + 1, kInt32Max},  // its low 32 bits would be INT32_MIN
      {std::int64_t{1} << 32, kInt32Max},        // its low 32 bits would be 0
      {std::numeric_limits<std::int64_t>::max(), kInt32Max},
      {kInt32Min, kInt32Min},
      {std::int64_t{kInt32Min} - 1, kInt32Min},  // its low 32 bits would be INT32_MAX
      {std::numeric_limits<std::int64_t>::min(), kInt32Min},
  };
  TempStore temp;
  Player player;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    EXPECT_EQ(Player::storedCoinsValue(c.coins), c.stored);
    player.coinsNumber = c.coins;
    player.saveHeroData();
    EXPECT_EQ(engine::SettingsStore(temp.path()).getIntegerForKey("coinsNumber"), c.stored);
    // The counter in memory keeps its full value.
    EXPECT_EQ(player.coinsNumber, c.coins);
  }
}

}  // namespace

TEST(Player, BarPercentIsTheIntegerQuotientForAnyStoredValue) {
  struct Case {
    std::int32_t value;
    std::int32_t maximum;
    int percent;
  };
  const Case cases[] = {
      {1000, 1000, 100},
      {999, 1000, 99},
      {333, 1000, 33},
      {0, 1000, 0},
      {-100, 1000, -10},
      {5, 0, 0},
      {2147483647, 1000, 214748364},
      {-2147483647 - 1, 1000, -214748364},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Player::barPercent(c.value, c.maximum), c.percent) << c.value << "/" << c.maximum;
  }
}

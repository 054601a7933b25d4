// A killed enemy's coins in virtual time: the row, the label, the flight and
// the one credit when the first coin arrives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat_test_support.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/ui/label_atlas.h"
#include "engine/ui/progress_timer.h"

namespace {

using actors_test::CombatBattle;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// The coins on the map (sprites at z-order 10), in the order they were added.
std::vector<engine::Sprite*> coinsOnMap(HelloWorld& world) {
  std::vector<engine::Sprite*> coins;
  for (engine::Node* child : world.tileMap->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    if (sprite && child->getLocalZOrder() == 10) coins.push_back(sprite);
  }
  return coins;
}

// The value label: the one plain group at z-order 10.
engine::Node* labelOnMap(HelloWorld& world) {
  for (engine::Node* child : world.tileMap->getChildren()) {
    if (child->getLocalZOrder() == 10 && !dynamic_cast<engine::Sprite*>(child)) return child;
  }
  return nullptr;
}

TEST(CoinDrop, RowsOneCoinPerUnitOrPerTenAndCreditsOnceWhenTheFirstArrives) {
  struct Case {
    int kind;
    int coins;
    const char* frame;  // the first picture of the coin kind
    const char* label;
    int lastArrivalFrames;  // 1.4 s + 0.1 s per coin after the first
  };
  const Case cases[] = {
      {3, 1, "yinbi_1.png", "x1", 84},
      {10, 7, "yinbi_1.png", "x7", 120},
      {2, 12, "jinbi_1.png", "x120", 150},
      {16, 1, "jinbi_1.png", "x10", 84},
  };
  for (const Case& c : cases) {
    CombatBattle b;
    HelloWorld& w = b.world();
    w.player.currentMana = 0;
    const std::int64_t coins = w.player.coinsNumber;
    const Vec2 p(1000.0f, 600.0f);
    const engine::RefPtr<GEnemy> enemy = b.placeEnemy(c.kind, p);
    enemy->createCoins(enemy->coinValue);
    // The enemy is gone long before its coins arrive; they do not need it.
    b.world().removeEnemy(enemy.get());

    const std::vector<engine::Sprite*> row = coinsOnMap(w);
    ASSERT_EQ(row.size(), static_cast<std::size_t>(c.coins)) << c.kind;
    for (int i = 0; i < c.coins; ++i) {
      EXPECT_EQ(row[i]->getPosition(), Vec2(p.x + 60.0f * i, p.y)) << c.kind << " coin " << i;
      EXPECT_FALSE(row[i]->isVisible()) << c.kind;
      EXPECT_EQ(row[i]->getSpriteFrame(), actors_test::cachedFrame(c.frame)) << c.kind;
    }
    engine::Node* label = labelOnMap(w);
    ASSERT_NE(label, nullptr) << c.kind;
    EXPECT_EQ(label->getPosition(), Vec2(p.x + 60.0f * c.coins, p.y - 40.0f)) << c.kind;
    EXPECT_FALSE(label->isVisible()) << c.kind;

    b.harness().runFrames(1);
    EXPECT_TRUE(row[0]->isVisible()) << c.kind;
    // Credited once, 1.4 s after the drop.
    b.run(1.4 - 2 * kFrame);
    EXPECT_EQ(w.player.coinsNumber, coins) << c.kind;
    b.harness().runFrames(1);
    EXPECT_EQ(w.player.coinsNumber, coins + enemy->coinValue) << c.kind;
    EXPECT_EQ(w.player.currentMana, 4 * enemy->coinValue) << c.kind;
    EXPECT_EQ(CombatBattle::storedInteger("coinsNumber"), coins + enemy->coinValue) << c.kind;
    EXPECT_EQ(CombatBattle::storedInteger("currentMana"), 4 * enemy->coinValue) << c.kind;
    EXPECT_EQ(w.stats.coinsEarned, enemy->coinValue) << c.kind;

    // The last coin arrives 0.1 s per coin later; then nothing is left.
    if (c.coins > 1) {
      b.harness().runFrames(c.lastArrivalFrames - 85);
      EXPECT_EQ(coinsOnMap(w).size(), 1u) << c.kind;
      b.harness().runFrames(1);
    }
    EXPECT_TRUE(coinsOnMap(w).empty()) << c.kind;
    EXPECT_EQ(labelOnMap(w), nullptr) << c.kind;
    EXPECT_EQ(w.player.coinsNumber, coins + enemy->coinValue) << c.kind;
  }
}

TEST(CoinDrop, TheCreditStopsManaAtItsMaximumAndStoresTheCoinsClamped) {
  struct Case {
    std::int32_t manaBefore;
    std::int64_t coinsBefore;
    int value;
    std::int32_t manaAfter;
    float manaBar;
    std::int32_t storedCoins;
  };
  const Case cases[] = {
      {990, 500, 10, 1000, 100.0f, 510},
      {293, 500, 10, 333, 33.0f, 510},
      // A stored mana at the 32-bit limit does not wrap round.
      {2147483647, 500, 1, 1000, 100.0f, 501},
      // A count past the store's 32-bit key is kept in full and stored clamped.
      {0, 2147483647, 4, 16, 1.0f, 2147483647},
  };
  for (const Case& c : cases) {
    CombatBattle b;
    HelloWorld& w = b.world();
    w.player.currentMana = c.manaBefore;
    w.player.coinsNumber = c.coinsBefore;
    GEnemy::changeGoldNum(c.value);
    EXPECT_EQ(w.player.currentMana, c.manaAfter) << c.manaBefore;
    EXPECT_EQ(w.heroManaBar->getPercentage(), c.manaBar) << c.manaBefore;
    EXPECT_EQ(w.player.coinsNumber, c.coinsBefore + c.value) << c.manaBefore;
    EXPECT_EQ(CombatBattle::storedInteger("coinsNumber"), c.storedCoins) << c.manaBefore;
    EXPECT_EQ(CombatBattle::storedInteger("currentMana"), c.manaAfter) << c.manaBefore;
  }
}

TEST(CoinDrop, NoCoinsMeansNoDropAtAll) {
  CombatBattle b;
  HelloWorld& w = b.world();
  const engine::RefPtr<GEnemy> enemy = b.placeEnemy(3, Vec2(1000, 600));
  const std::size_t children = w.tileMap->getChildrenCount();
  const std::int64_t coins = w.player.coinsNumber;
  enemy->dropCoins(0, "yinbi", 5);
  b.run(3.0);
  EXPECT_EQ(w.tileMap->getChildrenCount(), children);
  EXPECT_EQ(w.player.coinsNumber, coins);
}

}  // namespace

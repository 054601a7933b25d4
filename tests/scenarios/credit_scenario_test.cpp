// Coins credited by the host: carried onto the main thread, shown and stored
// at once; kept when no battle scene is there to show them; stored clamped
// when the count outgrows the stored range.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/battle/hello_world.h"
#include "game/shell/g_load.h"
#include "host/bridge/host_bridge.h"
#include "tests/scenarios/scenario.h"

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

void enterBattle(Scenario& game) {
  game.run({"tap Button_2", "wait-for-scene battle 10"});
}

std::int64_t storedCoins(const rapidjson::Document& state) {
  return state["store"]["coinsNumber"].GetInt();
}

TEST(CreditScenario, ACreditFromAnotherThreadIsAppliedOnTheNextFrame) {
  Scenario game;
  enterBattle(game);
  game.run({"credit 500"});
  // The host's thread only queued it: nothing has changed yet.
  rapidjson::Document state = game.state();
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "500");
  EXPECT_EQ(storedCoins(state), 500);

  game.frames(1);
  state = game.state();
  EXPECT_EQ(state["battle"]["player"]["coinsNumber"].GetInt64(), 1000);
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "1000");
  EXPECT_EQ(storedCoins(state), 1000);

  // Two in a row are both added; a negative credit is taken as it comes.
  game.run({"credit 60", "credit -10", "wait 0.0167"});
  EXPECT_STREQ(game.state()["battle"]["coinsLabel"].GetString(), "1050");
  EXPECT_EQ(storedCoins(game.state()), 1050);
  EXPECT_TRUE(game.state()["battle"]["panels"].Empty());
}

TEST(CreditScenario, ACreditWithNoBattleIsStoredForTheNextOne) {
  Scenario game;
  game.run({"credit 250", "wait 0.0167"});
  // Added to the first start's 500, though no record exists yet.
  EXPECT_EQ(storedCoins(game.state()), 750);
  game.run({"tap Button_2", "wait-for-scene loading 1", "credit 100", "wait 0.5"});
  EXPECT_STREQ(game.state()["scene"].GetString(), "loading");
  EXPECT_EQ(storedCoins(game.state()), 850);
  game.run({"wait-for-scene battle 10"});
  EXPECT_STREQ(game.state()["battle"]["coinsLabel"].GetString(), "850");
}

TEST(CreditScenario, ACreditAfterTheBattleSceneIsGoneTouchesNothingOfIt) {
  Scenario game;
  enterBattle(game);
  // The battle is replaced as a map change replaces it; one credit arrives
  // in the frame the old scene leaves, one while the loading screen runs.
  engine::Director::getInstance()->replaceScene(GLoad::createScene());
  game.run({"credit 100", "wait 0.0167"});
  game.frames(1);
  EXPECT_STREQ(game.state()["scene"].GetString(), "loading");
  EXPECT_EQ(HelloWorld::single, nullptr);
  game.run({"credit 50", "wait 0.0167"});
  EXPECT_EQ(storedCoins(game.state()), 650);
  game.run({"wait-for-scene battle 10"});
  EXPECT_STREQ(game.state()["battle"]["coinsLabel"].GetString(), "650");
}

TEST(CreditScenario, ACountBeyondTheStoredRangeIsStoredClamped) {
  {
    Scenario game(withStore({{"coinsNumber", kInt32Max - 647}}));
    enterBattle(game);
    game.run({"credit 1000", "wait 0.0167"});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(state["battle"]["player"]["coinsNumber"].GetInt64(), std::int64_t{kInt32Max} + 353);
    EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "2147484000");
    EXPECT_EQ(storedCoins(state), kInt32Max);
  }
  // The same holds for a credit that goes straight to the store.
  Scenario title(withStore({{"coinsNumber", kInt32Max - 1}}));
  title.run({"credit 5", "wait 0.0167"});
  EXPECT_EQ(storedCoins(title.state()), kInt32Max);
}

// Many host threads crediting at once while the battle runs: every credit is
// carried onto the main thread and counted once. Run under TSan too (label
// "thread"), where an unguarded hand-over shows as a race.
TEST(CreditScenario, CreditsFromEightThreadsDuringABattleAllArrive) {
  Scenario game;
  enterBattle(game);
  // The hero walks while the credits come, so the battle really runs.
  game.run({"touch down 0 150 150", "touch move 0 250 150"});
  constexpr int kThreads = 8;
  constexpr int kCreditsEach = 10'000;
  std::atomic<int> finished{0};
  std::vector<std::thread> hosts;
  const std::shared_ptr<host::HostBridge> bridge = host::hostBridge();
  for (int t = 0; t < kThreads; ++t) {
    hosts.emplace_back([&] {
      for (int i = 0; i < kCreditsEach; ++i) bridge->getPoint(1);
      finished.fetch_add(1);
    });
  }
  std::uint64_t frames = 0;
  while (finished.load() < kThreads) {
    game.frames(1);
    ++frames;
  }
  for (std::thread& host : hosts) host.join();
  game.frames(1);  // what the last ones queued

  const rapidjson::Document state = game.state();
  EXPECT_EQ(state["battle"]["player"]["coinsNumber"].GetInt64(), 500 + kThreads * kCreditsEach);
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "80500");
  EXPECT_EQ(storedCoins(state), 80'500);
  EXPECT_GT(state["battle"]["hero"]["x"].GetDouble(), 480.0) << "the battle ran meanwhile";
  EXPECT_GT(frames, 0u);
}

}  // namespace

// The two shortage panels and the coin shop: who resumes the game and who
// leaves it paused, the blood refill at its price, the purchase buttons and
// the credits that reach every counter on screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/settings_store.h"
#include "game/actors/g_enemy.h"
#include "game/panels/pay_layer.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

// The attack button with no blood left: the game pauses under the panel.
void openBloodShortage(Scenario& game) {
  game.run({"tap-tag 112"});
  const rapidjson::Document state = game.state();
  EXPECT_EQ(panels(state), std::vector<int>{135});
  EXPECT_TRUE(gamePaused(state));
}

TEST(ShortageScenario, ARefillAtItsPriceAndOneCoinBelow) {
  const struct {
    int coins;
    int blood;
  } cases[] = {{100, 0}, {100, -5}, {99, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, blood " + std::to_string(c.blood));
    Scenario game(withStore({{"coinsNumber", c.coins}, {"currentBlood", c.blood}}));
    enterBattle(game);
    openBloodShortage(game);
    ASSERT_EQ(panels(game.state()), std::vector<int>{135});
    const rapidjson::Document before = game.state();
    game.run({"tap 135/Button_5"});
    const rapidjson::Document after = game.state();
    EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/sound/button.wav"});
    if (c.coins >= 100) {
      EXPECT_EQ(after["battle"]["player"]["currentBlood"].GetInt(), 1000);
      EXPECT_EQ(after["store"]["currentBlood"].GetInt(), 1000);
      EXPECT_DOUBLE_EQ(after["battle"]["heroBloodBar"].GetDouble(), 100.0);
      EXPECT_EQ(coins(after), 0);
      EXPECT_EQ(after["store"]["coinsNumber"].GetInt(), 0);
      EXPECT_STREQ(after["battle"]["coinsLabel"].GetString(), "0");
      EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges());
      EXPECT_TRUE(panels(after).empty());
      EXPECT_FALSE(gamePaused(after));
    } else {
      EXPECT_EQ(after["store"], before["store"]);
      EXPECT_EQ(panels(after), std::vector<int>{134});
      EXPECT_TRUE(gamePaused(after));
      // Its cancel resumes play with the blood still out.
      game.run({"tap 134/Button_5"});
      EXPECT_TRUE(panels(game.state()).empty());
      EXPECT_FALSE(gamePaused(game.state()));
      EXPECT_EQ(game.state()["battle"]["player"]["currentBlood"].GetInt(), c.blood);
      // The next attack offers the refill again.
      openBloodShortage(game);
    }
  }
}

TEST(ShortageScenario, TheBloodPanelsCancelResumesWithTheBloodAsItWas) {
  Scenario game(withStore({{"currentBlood", -5}}));
  enterBattle(game);
  openBloodShortage(game);
  game.run({"tap 135/Button_6"});
  const rapidjson::Document state = game.state();
  EXPECT_TRUE(panels(state).empty());
  EXPECT_FALSE(gamePaused(state));
  EXPECT_EQ(state["battle"]["player"]["currentBlood"].GetInt(), -5);
  EXPECT_EQ(coins(state), 500);
}

// The coin shortage above the upgrade panel: cancel resumes play although
// the upgrade panel stays open; buy puts the shop in its place, still paused.
TEST(ShortageScenario, TheCoinShortagesCancelResumesAndItsBuyOpensTheShop) {
  for (const bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "buy" : "cancel");
    Scenario game(withStore({{"coinsNumber", 10}}));
    enterBattle(game);
    game.run({"tap Button_12", "tap 130/Button_3", "tap 133/Button_8"});
    ASSERT_EQ(panels(game.state()), (std::vector<int>{133, 134}));
    game.run({buy ? "tap 134/Button_3" : "tap 134/Button_5"});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(panels(state), buy ? (std::vector<int>{133, 137}) : std::vector<int>{133});
    EXPECT_EQ(gamePaused(state), buy);
  }
}

// The shop's close resumes only when no map or upgrade panel lies beneath.
TEST(CoinShopScenario, CloseResumesOnlyWithNoMapOrUpgradePanelBeneath) {
  const struct {
    const char* name;
    std::vector<std::string> toShop;
    std::vector<int> panelsAfter;
    bool pausedAfter;
  } cases[] = {
      {"from the HUD", {"tap Button_5"}, {}, false},
      {"above the upgrade panel",
       {"tap Button_12", "tap 130/Button_3", "tap 133/Button_8", "tap 134/Button_3"},
       {133},
       true},
      {"above the map panel",
       {"tap Button_12", "tap 130/Button_4", "tap 132/Button_9", "tap 134/Button_3"},
       {132},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario game(withStore({{"coinsNumber", 10}}));
    enterBattle(game);
    for (const std::string& line : c.toShop) game.run({line});
    ASSERT_EQ(panels(game.state()).back(), 137);
    game.run({"tap 137/Button_4"});
    EXPECT_EQ(panels(game.state()), c.panelsAfter);
    EXPECT_EQ(gamePaused(game.state()), c.pausedAfter);
  }

  // The refill's road to the shop ends in play again, blood unchanged.
  Scenario game(withStore({{"coinsNumber", 10}, {"currentBlood", 0}}));
  enterBattle(game);
  openBloodShortage(game);
  game.run({"tap 135/Button_5", "tap 134/Button_3", "tap 137/Button_4"});
  EXPECT_TRUE(panels(game.state()).empty());
  EXPECT_FALSE(gamePaused(game.state()));
  EXPECT_EQ(game.state()["battle"]["player"]["currentBlood"].GetInt(), 0);
}

// Each purchase button asks the host for its own purchase and nothing more;
// without a host activity it only clicks.
TEST(CoinShopScenario, EachPurchaseButtonAsksTheHostForItsPurchase) {
  {
    Scenario game;
    enterBattle(game);
    game.run({"tap Button_5"});
    for (int i = 0; i < 13; ++i) {
      const std::string button(PayLayer::kBuyButtons[i]);
      SCOPED_TRACE(button);
      const rapidjson::Document before = game.state();
      game.run({"tap 137/" + button});
      const rapidjson::Document after = game.state();
      EXPECT_EQ(hostCallsSince(before, after),
                (std::vector<std::string>{"getInstance", "pay" + std::to_string(i + 1)}));
      EXPECT_EQ(panels(after), std::vector<int>{137});
      EXPECT_TRUE(gamePaused(after));
      EXPECT_EQ(coins(after), 500);
    }
  }

  // One run at a time: the first has ended.
  runner::RunnerOptions options;
  options.hostNullInstance = true;
  Scenario hostless(options);
  enterBattle(hostless);
  hostless.run({"tap Button_5"});
  const rapidjson::Document before = hostless.state();
  hostless.run({"tap 137/Button_8"});
  const rapidjson::Document after = hostless.state();
  EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/sound/button.wav"});
  EXPECT_EQ(hostCallsSince(before, after), std::vector<std::string>{"getInstance"});
  EXPECT_EQ(after["store"], before["store"]);
}

// A credit reaches the HUD, the store and the open map or upgrade panel,
// and closes nothing.
TEST(CoinShopScenario, ACreditReachesEveryCounterOnScreen) {
  const struct {
    const char* panelButton;
    const char* panelCounter;
  } cases[] = {{"tap 130/Button_3", "AtlasLabel_19"}, {"tap 130/Button_4", "AtlasLabel_10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panelButton);
    Scenario game(withStore({{"coinsNumber", 60}}));
    enterBattle(game);
    game.run({"tap Button_12", c.panelButton});
    const std::vector<int> open = panels(game.state());
    game.run({"credit 500", "wait 0.0167"});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(coins(state), 560);
    EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "560");
    EXPECT_EQ(state["store"]["coinsNumber"].GetInt(), 560);
    EXPECT_EQ(panelLabel(state, c.panelCounter), "560");
    EXPECT_EQ(panels(state), open);
    EXPECT_TRUE(gamePaused(state));
  }
}

// A coin cancel above the map or hero panel lets the play run on behind
// it (as intended), so coins still flying from a kill arrive while that
// panel is open: its counter shows them as the HUD's does.
TEST(CoinShopScenario, CoinsArrivingBehindTheMapOrHeroPanelReachItsCounter) {
  const struct {
    const char* panelButton;
    const char* lockedButton;
    const char* panelCounter;
  } cases[] = {{"tap 130/Button_3", "tap 133/Button_9_0", "AtlasLabel_19"},
               {"tap 130/Button_4", "tap 132/Button_9", "AtlasLabel_10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panelButton);
    Scenario game(withStore({{"coinsNumber", 60}}));
    enterBattle(game);
    game.run({"tap Button_12", c.panelButton, c.lockedButton, "tap 134/Button_5"});
    ASSERT_FALSE(gamePaused(game.state()));
    // The first coin of a drop worth 10 arrives.
    GEnemy::changeGoldNum(10);
    const rapidjson::Document state = game.state();
    EXPECT_EQ(coins(state), 70);
    EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "70");
    EXPECT_EQ(panelLabel(state, c.panelCounter), "70");
  }
}

}  // namespace

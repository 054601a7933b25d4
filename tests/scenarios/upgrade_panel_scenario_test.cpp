// The hero panel: what it shows, its purchases at their boundaries, and
// what its close gives the hero in play.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/sprite_frame_cache.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/actors/hero.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

// The battle has to be running first, since Button_12 belongs to it. The prefix 130/ picks the
// button inside the panel with that tag; the same form, 133/, then addresses the hero panel opened
// here.
void openUpgradePanel(Scenario& game) {
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_3"});
}

// Compares frame pointers, not images: the button has the upgrade look when it holds the very
// frame the cache keeps under that name. A button that is not found gives false.
bool showsUpgradeLook(const char* button) {
  auto* panel = HelloWorld::single->getChildByTag(133);
  const auto* b = engine::ui::findWidgetAs<engine::ui::Button>(panel, button);
  return b && b->getNormalFrame() ==
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shengji1.png");
}

// The first start's 500 coins: two upgrades of hero 1, then the coin
// shortage; each purchase saved and flushed at once.
TEST(UpgradePanelScenario, TwoUpgradesOfHeroOneThenTheCoinShortage) {
  Scenario game;
  openUpgradePanel(game);
  rapidjson::Document state = game.state();
  // Hero 2's damage shows × 1.5, hero 3's skill × 3; locked heroes show
  // their unlock price.
  const struct {
    // The labels come in groups of grade, attack, skill and price after the coin count. Hero 1
    // shows 1, 100, 1000 and 200; hero 2 shows 1, 150 (100 × 1.5), 1500 and its unlock price 2000.
    const char* label;
    const char* text;
  } shown[] = {{"AtlasLabel_19", "500"},   {"AtlasLabel_3_0", "1"},    {"AtlasLabel_6", "100"},
               {"AtlasLabel_6_0", "1000"}, {"AtlasLabel_10", "200"},   {"AtlasLabel_3", "1"},
               {"AtlasLabel_6_1", "150"},  {"AtlasLabel_6_2", "1500"}, {"AtlasLabel_10_0", "2000"},
               {"AtlasLabel_3_1", "1"},    {"AtlasLabel_6_3", "300"},  {"AtlasLabel_6_4", "3000"},
               {"AtlasLabel_10_1", "5000"}};
  for (const auto& s : shown) EXPECT_EQ(panelLabel(state, s.label), s.text) << s.label;
  EXPECT_FALSE(showsUpgradeLook("Button_9_0"));

  // What each tap should leave. The price at grade g is 40 × g + 160: 500 − 200 = 300 coins at
  // grade 2, then 300 − 240 = 60 at grade 3, where the next price is 280.
  const struct {
    std::int64_t coins;
    const char* grade;
    const char* attack;
    const char* skill;
    const char* price;
  } steps[] = {{300, "2", "120", "1100", "240"}, {60, "3", "140", "1200", "280"}};
  for (const auto& step : steps) {
    // Taken anew for each tap, so effectsSince sees the sound of this purchase alone.
    const rapidjson::Document before = game.state();
    game.run({"tap 133/Button_8"});
    state = game.state();
    EXPECT_EQ(coins(state), step.coins);
    EXPECT_EQ(state["store"]["coinsNumber"].GetInt(), step.coins);
    EXPECT_STREQ(step.grade, std::to_string(state["store"]["grade1"].GetInt()).c_str());
    // The store already holds the new values at this point; this adds that they were flushed too,
    // without waiting for the panel to close.
    EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges());
    EXPECT_EQ(panelLabel(state, "AtlasLabel_19"), std::to_string(step.coins));
    EXPECT_EQ(panelLabel(state, "AtlasLabel_3_0"), step.grade);
    EXPECT_EQ(panelLabel(state, "AtlasLabel_6"), step.attack);
    EXPECT_EQ(panelLabel(state, "AtlasLabel_6_0"), step.skill);
    EXPECT_EQ(panelLabel(state, "AtlasLabel_10"), step.price);
    EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/up.wav"});
    EXPECT_EQ(panels(state), std::vector<int>{133});
  }
  const rapidjson::Document before = game.state();
  // The third tap needs 280 coins and finds 60, so panel 134 opens over 133, the grade stays at 3
  // and the ordinary button sound plays in place of the upgrade one.
  game.run({"tap 133/Button_8"});
  state = game.state();
  EXPECT_EQ(panels(state), (std::vector<int>{133, 134}));
  EXPECT_EQ(coins(state), 60);
  EXPECT_EQ(state["store"]["grade1"].GetInt(), 3);
  EXPECT_TRUE(gamePaused(state));
  EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/button.wav"});
}

// Exactly the price buys and leaves 0 coins; one coin less opens the coin
// shortage and changes nothing. A locked hero is only ever unlocked.
TEST(UpgradePanelScenario, EveryPurchaseAtItsPriceAndOneCoinBelow) {
  const struct {
    const char* name;
    const char* button;
    int column;  // 0 to 2: the hero's labels
    bool hero2Unlocked;
    int price;
    const char* key;         // the key the purchase writes
    // After an unlock this is the first upgrade price, 60 × 1 + 140 = 200 for hero 2 and 80 × 1 +
    // 120 = 200 for hero 3. After hero 2's upgrade it is 60 × 2 + 140 = 260.
    const char* priceAfter;  // the hero's price label after a purchase
  } cases[] = {
      {"hero 1 upgrade", "Button_8", 0, false, 200, "grade1", "240"},
      {"hero 2 unlock", "Button_9_0", 1, false, 2000, "areHeroUnlock2", "200"},
      {"hero 3 unlock", "Button_10_0", 2, false, 5000, "areHeroUnlock3", "200"},
      {"hero 2 upgrade", "Button_9_0", 1, true, 200, "grade2", "260"},
  };
  const char* const priceLabel[] = {"AtlasLabel_10", "AtlasLabel_10_0", "AtlasLabel_10_1"};
  for (const auto& c : cases) {
    // For hero 2's unlock this starts one game with 2000 coins and another with 1999. Each run has
    // its own Scenario, so no purchase carries over.
    for (const int shortBy : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (shortBy ? ", one coin short" : ", exactly the price"));
      Scenario game(
          withStore({{"coinsNumber", c.price - shortBy}, {"areHeroUnlock2", c.hero2Unlocked}}));
      openUpgradePanel(game);
      // Read after the panel is open, so whatever the store gained on the way there is not taken
      // for an effect of the tap.
      const rapidjson::Document before = game.state();
      game.run({std::string("tap 133/") + c.button});
      const rapidjson::Document after = game.state();
      if (shortBy == 0) {
        EXPECT_EQ(coins(after), 0);
        EXPECT_EQ(after["store"]["coinsNumber"].GetInt(), 0);
        EXPECT_NE(after["store"][c.key], before["store"][c.key]);
        EXPECT_EQ(panels(after), std::vector<int>{133});
        EXPECT_EQ(panelLabel(after, priceLabel[c.column]), c.priceAfter);
        // Heroes 2 and 3 must wear the upgrade look after either an unlock or an upgrade; hero 1's
        // button is left out of this check.
        EXPECT_TRUE(c.column == 0 || showsUpgradeLook(c.button));
      } else {
        EXPECT_EQ(coins(after), c.price - 1);
        // Compares the entire store, so a refused purchase may not touch any key, not just the
        // coins and the grade.
        EXPECT_EQ(after["store"], before["store"]);
        EXPECT_EQ(panels(after), (std::vector<int>{133, 134}));
      }
    }
  }
}

TEST(UpgradePanelScenario, AnUnlockKeepsTheGradeAndALockedHeroIsNeverUpgraded) {
  // One coin below the unlock price of 2000 but far above the upgrade price of 200, so a wrong
  // choice between the two would go through and show.
  Scenario game(withStore({{"coinsNumber", 1999}}));
  openUpgradePanel(game);
  game.run({"tap 133/Button_9_0"});
  rapidjson::Document state = game.state();
  EXPECT_EQ(panels(state), (std::vector<int>{133, 134}))
      << "1999 coins cover an upgrade, not the unlock";
  EXPECT_EQ(state["store"]["grade2"].GetInt(), 1);
  EXPECT_EQ(coins(state), 1999);

  // The shortage panel is dismissed before the hero panel is tapped again. The credit makes 1999
  // into 2000, and the wait gives it a frame to arrive before the tap.
  game.run({"tap 134/Button_5", "credit 1", "wait 0.0167", "tap 133/Button_9_0"});
  state = game.state();
  EXPECT_TRUE(state["store"]["areHeroUnlock2"].GetBool());
  EXPECT_EQ(state["store"]["grade2"].GetInt(), 1);
  EXPECT_EQ(panelLabel(state, "AtlasLabel_3"), "1");
  EXPECT_EQ(state["battle"]["hero"]["kind"].GetInt(), 1)
      << "an unlock does not change the hero in play";
}

// The hero in play takes its new grade only when the panel closes; closing
// resumes the game and shows the new count on the HUD.
TEST(UpgradePanelScenario, CloseGivesTheHeroInPlayItsGradeAndResumes) {
  Scenario game(withStore({{"coinsNumber", 1000}}));
  openUpgradePanel(game);
  game.run({"tap 133/Button_8"});
  // Read from the actor itself: the purchase is made, yet the hero still fights with grade 1 and
  // attack 100 until the close below.
  EXPECT_EQ(HelloWorld::single->hero->grade, 1);
  EXPECT_EQ(HelloWorld::single->hero->attack, 100);
  game.run({"tap 133/Button_2"});
  const rapidjson::Document state = game.state();
  EXPECT_TRUE(panels(state).empty());
  EXPECT_FALSE(gamePaused(state));
  // 1000 coins less the upgrade price of 200.
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "800");
  EXPECT_EQ(state["battle"]["hero"]["grade"].GetInt(), 2);
  EXPECT_EQ(state["battle"]["hero"]["attack"].GetInt(), 120);
  EXPECT_EQ(state["battle"]["hero"]["upgradePrice"].GetInt(), 240);
  EXPECT_FALSE(state["battle"].HasMember("panelLabels"));
}

// A stored grade at the top of its range: the panel shows every figure
// within the range, and an upgrade there takes no coins and changes nothing
// but the click, for each hero, whatever the coins.
TEST(UpgradePanelScenario, AtTheTopGradeAnUpgradeOnlyClicks) {
  constexpr std::int32_t kTop = 2147483647;
  for (const std::int32_t coinCount : {kTop, 0}) {
    SCOPED_TRACE("coins " + std::to_string(coinCount));
    Scenario game(withStore({{"coinsNumber", coinCount},
                             {"grade1", kTop},
                             {"grade2", kTop},
                             {"grade3", kTop},
                             {"areHeroUnlock2", true},
                             {"areHeroUnlock3", true}}));
    openUpgradePanel(game);
    rapidjson::Document state = game.state();
    // Grade, damage, skill and price of each hero: all held at the top.
    for (const char* label :
         {"AtlasLabel_3_0", "AtlasLabel_6", "AtlasLabel_6_0", "AtlasLabel_10", "AtlasLabel_3",
          "AtlasLabel_6_1", "AtlasLabel_6_2", "AtlasLabel_10_0", "AtlasLabel_3_1", "AtlasLabel_6_3",
          "AtlasLabel_6_4", "AtlasLabel_10_1"}) {
      EXPECT_EQ(panelLabel(state, label), "2147483647") << label;
    }
    for (const char* button : {"Button_8", "Button_9_0", "Button_10_0"}) {
      SCOPED_TRACE(button);
      const rapidjson::Document before = game.state();
      game.run({std::string("tap 133/") + button});
      state = game.state();
      EXPECT_EQ(coins(state), coinCount);
      EXPECT_EQ(state["store"], before["store"]);
      EXPECT_EQ(state["battle"]["panelLabels"], before["battle"]["panelLabels"]);
      EXPECT_EQ(panels(state), std::vector<int>{133});
      EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/button.wav"});
    }
  }
}

// One grade below the top, the upgrade is bought at the top price and the
// next press only clicks; the panel's × 1.5 and × 3 figures are held within
// the range long before the grade is.
TEST(UpgradePanelScenario, TheLastUpgradeAndFiguresNearTheTop) {
  constexpr std::int32_t kTop = 2147483647;
  Scenario game(withStore({{"coinsNumber", kTop},
                           {"grade1", kTop - 1},
                           {"grade2", 15'000'000},
                           {"grade3", 8'000'000},
                           {"areHeroUnlock2", true},
                           {"areHeroUnlock3", true}}));
  openUpgradePanel(game);
  rapidjson::Document state = game.state();
  // Hero 2: damage (100 + 14,999,999 × 20) × 1.5 = 450,000,120; skill
  // (1000 + 14,999,999 × 100) × 1.5 = 2,250,001,350, over the top.
  // Hero 3: damage 300 + 7,999,999 × 60 = 480,000,240; skill
  // (1000 + 7,999,999 × 100) × 3 = 2,400,002,700, over the top.
  const struct {
    const char* label;
    const char* text;
  } shown[] = {{"AtlasLabel_10", "2147483647"},
               {"AtlasLabel_6_1", "450000120"},
               {"AtlasLabel_6_2", "2147483647"},
               {"AtlasLabel_6_3", "480000240"},
               {"AtlasLabel_6_4", "2147483647"}};
  for (const auto& s : shown) EXPECT_EQ(panelLabel(state, s.label), s.text) << s.label;

  game.run({"tap 133/Button_8"});
  state = game.state();
  EXPECT_EQ(coins(state), 0);
  EXPECT_EQ(state["store"]["grade1"].GetInt(), kTop);
  EXPECT_EQ(panelLabel(state, "AtlasLabel_3_0"), "2147483647");

  const rapidjson::Document before = game.state();
  game.run({"tap 133/Button_8"});
  state = game.state();
  EXPECT_EQ(state["store"], before["store"]);
  EXPECT_EQ(panels(state), std::vector<int>{133}) << "no coin shortage: nothing is for sale";
  EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/button.wav"});
}

}  // namespace

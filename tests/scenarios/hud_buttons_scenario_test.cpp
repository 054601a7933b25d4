// The HUD's hero switch, its add-coins button and its coin counter.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/sprite_frame_cache.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_atlas.h"
#include "game/panels/hero_switch.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/coin_credit.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

// Checks the hero search alone with a plain predicate, then taps the HUD's buttons in a running
// battle and compares snapshots taken before and after. The sounds added between two snapshots
// show what one tap played. Some tests also reach into the live scene through HelloWorld::single,
// to set up a state or to measure widgets, which is possible only once the battle has been
// entered.
const char* const kPrevious = "Button_8";
const char* const kNext = "Button_7";

// The search itself, over every start the store could hold: it visits at
// most three heroes, all within 1 to 3.
TEST(HeroSwitch, FindsTheNextUnlockedHeroWithinThreeStepsFromAnyStart) {
  const struct {
    int current;
    bool forward;
    // Entry 0 stands for hero 1, hence the hero - 1 where it is read.
    bool unlocked[3];
    // Empty when no hero is unlocked. The current hero counts as a result too: going forward from
    // 1 with only hero 1 unlocked, the search passes 2 and 3 and comes back to 1.
    std::optional<int> expected;
  } cases[] = {
      {1, true, {true, false, true}, 3},
      {1, false, {true, false, true}, 3},
      {3, true, {true, false, true}, 1},
      {2, false, {true, true, true}, 1},
      {1, true, {true, false, false}, 1},
      {1, true, {false, false, false}, std::nullopt},
      {7, false, {true, true, false}, 2},
      {7, true, {false, true, true}, 2},
      {0, true, {true, false, false}, 1},
      {-4, false, {false, false, true}, 3},
      {4, false, {false, false, false}, std::nullopt},
  };
  for (const auto& c : cases) {
    int looks = 0;
    const std::optional<int> found = findSwitchHero(c.current, c.forward, [&](int hero) {
      ++looks;
      EXPECT_GE(hero, 1);
      EXPECT_LE(hero, 3);
      // A failed EXPECT does not stop the test, so the range is tested again here to keep the
      // array access in bounds.
      return hero >= 1 && hero <= 3 && c.unlocked[hero - 1];
    });
    EXPECT_EQ(found, c.expected) << "from " << c.current << (c.forward ? " forward" : " back");
    EXPECT_LE(looks, 3);
  }
}

TEST(HudScenario, TheSwitchSkipsLockedHeroesAndKeepsTheChoiceStored) {
  // Hero 2 is left locked, so one step forward from hero 1 has to land on 3. Grade 4 shows that
  // the new hero takes its own stored grade.
  Scenario game(withStore({{"areHeroUnlock3", true}, {"grade3", 4}}));
  enterBattle(game);
  const rapidjson::Document before = game.state();
  game.run({std::string("tap ") + kNext});
  rapidjson::Document state = game.state();
  EXPECT_EQ(state["battle"]["currentHeroId"].GetInt(), 3);
  EXPECT_EQ(state["battle"]["player"]["heroID"].GetInt(), 3);
  EXPECT_EQ(state["store"]["heroID"].GetInt(), 3);
  EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges())
      << "a killed app must keep the chosen hero";
  EXPECT_EQ(state["battle"]["hero"]["kind"].GetInt(), 3);
  EXPECT_EQ(state["battle"]["hero"]["grade"].GetInt(), 4);
  EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/button.wav"});
  const auto* portrait =
      engine::ui::findWidgetAs<engine::ui::ImageView>(HelloWorld::single->uiBar.get(), "Image_12");
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->getFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hero3_touxiang.png"));

  // Round the cycle: next from 3 is 1; previous from 1 is 3 again.
  game.run({std::string("tap ") + kNext});
  EXPECT_EQ(game.state()["battle"]["hero"]["kind"].GetInt(), 1);
  game.run({std::string("tap ") + kPrevious});
  EXPECT_EQ(game.state()["battle"]["hero"]["kind"].GetInt(), 3);
  // A later save of the record keeps the choice.
  HelloWorld::single->player.saveHeroData();
  EXPECT_EQ(game.state()["store"]["heroID"].GetInt(), 3);
}

// A refused switch still clicks, and changes nothing: with only hero 1
// unlocked, with no hero unlocked at all (the store is not validated), and
// while the hero is busy.
TEST(HudScenario, ARefusedSwitchOnlyClicks) {
  const struct {
    const char* name;
    bool hero1Unlocked;
    bool busy;
  } cases[] = {{"only hero 1", true, false}, {"none unlocked", false, false}, {"busy", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the busy case all three heroes are unlocked, so the busy flag alone can refuse the
    // switch. The other two cases keep 2 and 3 locked and the flag clear, so the refusal rests on
    // the search, which gives back hero 1 or nothing.
    Scenario game(withStore({{"areHeroUnlock1", c.hero1Unlocked},
                             {"areHeroUnlock2", c.busy},
                             {"areHeroUnlock3", c.busy}}));
    enterBattle(game);
    HelloWorld::single->canSwitchHero = !c.busy;
    for (const char* button : {kNext, kPrevious}) {
      const rapidjson::Document before = game.state();
      game.run({std::string("tap ") + button});
      const rapidjson::Document after = game.state();
      EXPECT_EQ(after["battle"]["currentHeroId"].GetInt(), 1) << button;
      EXPECT_EQ(after["battle"]["hero"]["kind"].GetInt(), 1) << button;
      EXPECT_EQ(after["store"]["heroID"].GetInt(), 1) << button;
      EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/sound/button.wav"});
    }
  }
}

TEST(HudScenario, AddCoinsOpensTheShopWithItsOwnClick) {
  Scenario game;
  enterBattle(game);
  const rapidjson::Document before = game.state();
  game.run({"tap Button_5"});
  const rapidjson::Document after = game.state();
  EXPECT_EQ(panels(after), std::vector<int>{137});
  EXPECT_TRUE(gamePaused(after));
  // A different file from the hero switch's music/sound/button.wav. The whole list has to match,
  // so both clicks together would fail.
  EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/button.wav"});
}

// The counter prints the count as it is, sign and every digit, and a long
// count is drawn smaller instead of running under the add-coins button.
TEST(HudScenario, TheCoinCounterShowsAnyCountWholeAndClearOfTheButton) {
  Scenario game(withStore({{"coinsNumber", -5}}));
  enterBattle(game);
  UIBarLayer& hud = *HelloWorld::single->uiBar;
  engine::ui::TextAtlas& label = *hud.coinsLabel;
  EXPECT_EQ(label.getString(), "-5");
  ASSERT_NE(label.getLabel(), nullptr);
  EXPECT_TRUE(label.getLabel()->glyphRect('-').has_value()) << "the font draws the minus sign";
  EXPECT_TRUE(label.getLabel()->glyphRect('9').has_value());

  const auto* button = engine::ui::findWidgetAs<engine::ui::Button>(&hud, "Button_5");
  ASSERT_NE(button, nullptr);
  const float buttonLeft = button->getBoundingBox().getMinX();
  // Measured while the label shows the short -5, as the reference for both the shrunk and the
  // restored size.
  const float fullScale = label.getScaleX();
  // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
  // a signed literal.
  for (const std::int64_t count : {123456789LL, -9223372036854775807LL - 1, 5000000000LL}) {
    HelloWorld::single->player.coinsNumber = count;
    // Adds nothing to the count; it is called for the refresh of the label that comes with a
    // credit.
    creditCoins(0);
    EXPECT_EQ(label.getString(), std::to_string(count));
    EXPECT_LT(label.getBoundingBox().getMaxX(), buttonLeft) << count;
    EXPECT_LT(label.getScaleX(), fullScale) << count;
  }
  HelloWorld::single->player.coinsNumber = 60;
  creditCoins(0);
  // This is an exact match, so shrinking for the three long counts must not build up or leave a
  // rounding error behind.
  EXPECT_EQ(label.getScaleX(), fullScale) << "a short count is drawn full size again";
}

}  // namespace

// The hero and map panels as the player reads them: counters and prices
// whole inside their room however long they grow, and captions that say
// what a price buys now.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_atlas.h"
#include "game/shell/coin_credit.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;
using engine::ui::TextAtlas;

template <class T>
T& widget(int panelTag, const char* name) {
  engine::Node* panel = HelloWorld::single->getChildByTag(panelTag);
  EXPECT_NE(panel, nullptr) << panelTag;
  T* found = engine::ui::findWidgetAs<T>(panel, name);
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

// As the HUD's: a count of any length stays whole and clear of the close
// button, drawn smaller once it would not fit; up to the longest the record
// holds (a signed 64-bit count, 20 characters).
TEST(PanelFitScenario, TheHeroAndMapPanelsCountersFitAsTheHudsDoes) {
  const struct {
    const char* panel;
    int tag;
    const char* counter;
    const char* close;
  } panels[] = {{"hero panel", 133, "AtlasLabel_19", "Button_2"},
                {"map panel", 132, "AtlasLabel_10", "Button_4"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    Scenario game;
    enterBattle(game);
    game.run({"tap Button_12", p.tag == 133 ? "tap 130/Button_3" : "tap 130/Button_4"});
    TextAtlas& counter = widget<TextAtlas>(p.tag, p.counter);
    const float closeLeft = widget<engine::ui::Button>(p.tag, p.close).getBoundingBox().getMinX();
    const float fullScale = counter.getScaleX();
    const struct {
      std::int64_t coins;
      bool smaller;
    } counts[] = {{100000, false},  // six digits: full size, clear of the button
                  {-9223372036854775807LL - 1, true},
                  {5000000000LL, true},
                  {60, false}};
    for (const auto& c : counts) {
      HelloWorld::single->player.coinsNumber = c.coins;
      creditCoins(0);
      EXPECT_EQ(counter.getString(), std::to_string(c.coins));
      EXPECT_LT(counter.getBoundingBox().getMaxX(), closeLeft) << c.coins;
      if (c.smaller) {
        EXPECT_LT(counter.getScaleX(), fullScale) << c.coins;
      } else {
        EXPECT_EQ(counter.getScaleX(), fullScale) << c.coins;
      }
    }
  }
}

TEST(PanelFitScenario, APriceStaysInsideItsCard) {
  Scenario game;
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_4"});
  const TextAtlas& price = widget<TextAtlas>(132, "AtlasLabel_5_1");
  EXPECT_EQ(price.getString(), "10000");
  const auto& card = widget<engine::ui::ImageView>(132, "Image_card3");
  EXPECT_LT(price.getBoundingBox().getMaxX(), card.getBoundingBox().getMaxX());
  EXPECT_GT(price.getBoundingBox().getMinX(), card.getBoundingBox().getMinX());
}

// At the top grade the record holds, every figure of a hero's card is long:
// each is drawn smaller, never past the card's rim.
TEST(PanelFitScenario, AHerosFiguresStayInsideItsCardAtTheTopGrade) {
  Scenario game(withStore({{"grade3", 2147483647}, {"areHeroUnlock3", true}}));
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_3"});
  const auto& card = widget<engine::ui::ImageView>(133, "Image_card3");
  for (const char* name :
       {"AtlasLabel_3_1", "AtlasLabel_6_3", "AtlasLabel_6_4", "AtlasLabel_10_1"}) {
    const TextAtlas& label = widget<TextAtlas>(133, name);
    EXPECT_GE(label.getString().size(), 9u) << name;
    EXPECT_LT(label.getBoundingBox().getMaxX(), card.getBoundingBox().getMaxX()) << name;
  }
}

// A locked hero's price unlocks it; once unlocked the same place shows what
// the next grade costs, and says so.
TEST(PanelFitScenario, TheHeroPanelsCaptionsFollowEachHerosState) {
  Scenario game(withStore({{"coinsNumber", 2000}}));
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_3"});
  rapidjson::Document state = game.state();
  EXPECT_EQ(panelLabel(state, "Text_price1"), "UPGRADE");
  EXPECT_EQ(panelLabel(state, "Text_state1"), "READY TO FIGHT");
  for (const char* hero : {"2", "3"}) {
    EXPECT_EQ(panelLabel(state, (std::string("Text_price") + hero).c_str()), "UNLOCK") << hero;
    EXPECT_EQ(panelLabel(state, (std::string("Text_state") + hero).c_str()), "LOCKED") << hero;
  }
  game.run({"tap 133/Button_9_0"});  // unlocks hero 2 for its 2000 coins
  state = game.state();
  EXPECT_EQ(panelLabel(state, "AtlasLabel_10_0"), "200");
  EXPECT_EQ(panelLabel(state, "Text_price2"), "UPGRADE");
  EXPECT_EQ(panelLabel(state, "Text_state2"), "READY TO FIGHT");
  EXPECT_EQ(panelLabel(state, "Text_state3"), "LOCKED");
}

// The map panel keeps showing every price; its caption says whether it is
// still to pay.
TEST(PanelFitScenario, TheMapPanelsCaptionsSayWhichPricesArePaid) {
  Scenario game(withStore({{"coinsNumber", 4000}, {"areMapUnlock3", true}}));
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_4"});
  rapidjson::Document state = game.state();
  EXPECT_EQ(panelLabel(state, "Text_price1"), "FREE");
  EXPECT_EQ(panelLabel(state, "Text_price2"), "PRICE");
  EXPECT_EQ(panelLabel(state, "Text_price3"), "PAID");
  EXPECT_EQ(panelLabel(state, "AtlasLabel_5_1"), "10000");
  game.run({"tap 132/Button_9"});  // buys map 2 for its 4000 coins
  state = game.state();
  EXPECT_EQ(panelLabel(state, "Text_price2"), "PAID");
  EXPECT_EQ(panelLabel(state, "AtlasLabel_5_0"), "4000");
}

}  // namespace

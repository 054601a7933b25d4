// The map panel: unlocks at their price, entering the map being played,
// and a map change through the loading screen into a battle on the new map
// with every other progress value kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graphics/sprite_frame_cache.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

void openMapPanel(Scenario& game) {
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_4"});
}

bool showsEnterLook(const char* button) {
  auto* panel = HelloWorld::single->getChildByTag(132);
  const auto* b = engine::ui::findWidgetAs<engine::ui::Button>(panel, button);
  return b && b->getNormalFrame() ==
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("jinru1.png");
}

bool hasAtlas(const rapidjson::Value& list, const std::string& atlas) {
  for (const rapidjson::Value& entry : list.GetArray())
    if (atlas == entry.GetString()) return true;
  return false;
}

// Exactly the price unlocks (and does not travel); one coin less opens the
// coin shortage above the panel and changes nothing.
TEST(MapPanelScenario, AnUnlockAtItsPriceAndOneCoinBelow) {
  const struct {
    const char* button;
    int price;
    const char* key;
  } cases[] = {{"Button_9", 4000, "areMapUnlock2"}, {"Button_10", 10000, "areMapUnlock3"}};
  for (const auto& c : cases) {
    for (const int shortBy : {0, 1}) {
      SCOPED_TRACE(std::string(c.button) + (shortBy ? ", one coin short" : ", exactly the price"));
      Scenario game(withStore({{"coinsNumber", c.price - shortBy}}));
      openMapPanel(game);
      EXPECT_FALSE(showsEnterLook(c.button));
      const rapidjson::Document before = game.state();
      game.run({std::string("tap 132/") + c.button});
      const rapidjson::Document after = game.state();
      EXPECT_STREQ(after["scene"].GetString(), "battle") << "a locked map never travels";
      EXPECT_TRUE(gamePaused(after));
      if (shortBy == 0) {
        EXPECT_EQ(coins(after), 0);
        EXPECT_EQ(after["store"]["coinsNumber"].GetInt(), 0);
        EXPECT_TRUE(after["store"][c.key].GetBool());
        EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges());
        EXPECT_EQ(panelLabel(after, "AtlasLabel_10"), "0");
        EXPECT_EQ(panels(after), std::vector<int>{132});
        EXPECT_TRUE(showsEnterLook(c.button));
        EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/sound/up.wav"});
      } else {
        EXPECT_EQ(after["store"], before["store"]);
        EXPECT_EQ(panels(after), (std::vector<int>{132, 134}));
        EXPECT_EQ(effectsSince(before, after), std::vector<std::string>{"music/sound/button.wav"});
      }
    }
  }
}

TEST(MapPanelScenario, ANewPanelShowsBothPricesAndTheUnlockedMapsLook) {
  Scenario game(withStore({{"areMapUnlock3", true}}));
  openMapPanel(game);
  const rapidjson::Document state = game.state();
  EXPECT_EQ(panelLabel(state, "AtlasLabel_5"), "0");
  EXPECT_EQ(panelLabel(state, "AtlasLabel_5_0"), "4000");
  EXPECT_EQ(panelLabel(state, "AtlasLabel_5_1"), "10000");
  EXPECT_EQ(panelLabel(state, "AtlasLabel_10"), "500");
  EXPECT_FALSE(showsEnterLook("Button_9"));
  EXPECT_TRUE(showsEnterLook("Button_10"));
}

// The map being played: the panel closes, play resumes, the store is not
// written; the close button does the same and reprints the HUD's count.
TEST(MapPanelScenario, TheCurrentMapAndCloseOnlyCloseThePanel) {
  for (const char* button : {"132/Button_5", "132/Button_4"}) {
    SCOPED_TRACE(button);
    Scenario game;
    openMapPanel(game);
    const rapidjson::Document before = game.state();
    game.run({std::string("tap ") + button});
    const rapidjson::Document after = game.state();
    EXPECT_STREQ(after["scene"].GetString(), "battle");
    EXPECT_TRUE(panels(after).empty());
    EXPECT_FALSE(gamePaused(after));
    EXPECT_EQ(after["store"], before["store"]);
    EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges());
  }
}

// Map 3 from map 1: the battle is torn down from inside the panel's own
// handler, "mapNumber" is stored before the loading screen reads it, and the
// new battle plays map 3 with every other progress value as it was.
TEST(MapPanelScenario, AMapChangeBuildsTheNewBattleAndKeepsTheProgress) {
  Scenario game(withStore({{"areMapUnlock3", true},
                           {"coinsNumber", 1234},
                           {"grade1", 3},
                           {"areHeroUnlock2", true},
                           {"heroID", 2},
                           {"currentBlood", 640},
                           {"currentMana", 200}}));
  openMapPanel(game);
  game.run({"wait 0.0167"});
  const rapidjson::Document before = game.state();
  // The new scene takes over at the next frame.
  game.run({"tap 132/Button_10", "wait 0.0167"});
  rapidjson::Document state = game.state();
  EXPECT_STREQ(state["scene"].GetString(), "loading");
  EXPECT_EQ(state["store"]["mapNumber"].GetInt(), 3);
  EXPECT_FALSE(state["gamePaused"].GetBool());
  EXPECT_TRUE(hasAtlas(state["loading"]["resourceList"], "npc/npc9"));
  EXPECT_FALSE(hasAtlas(state["loading"]["resourceList"], "npc/npc1"));
  const auto& sounds = state["sounds"].GetArray();
  EXPECT_TRUE(std::any_of(
      sounds.begin() + before["sounds"].Size(), sounds.end(),
      [](const rapidjson::Value& s) { return std::string(s["call"].GetString()) == "stopMusic"; }));

  game.run({"wait-for-scene battle 10", "wait 1"});
  state = game.state();
  const rapidjson::Value& player = state["battle"]["player"];
  EXPECT_EQ(player["mapNumber"].GetInt(), 3);
  for (const char* field :
       {"coinsNumber", "grade1", "grade2", "grade3", "heroID", "currentBlood", "currentMana",
        "areHeroUnlock1", "areHeroUnlock2", "areHeroUnlock3", "areMapUnlock2", "areMapUnlock3"})
    EXPECT_EQ(player[field], before["battle"]["player"][field]) << field;
  EXPECT_TRUE(panels(state).empty());
  // Map 3's kinds come in; map 1's do not.
  const auto& counts = state["battle"]["enemyCounts"].GetArray();
  EXPECT_GT(counts[8].GetInt() + counts[9].GetInt(), 0);
  EXPECT_EQ(counts[0].GetInt(), 0);
}

}  // namespace

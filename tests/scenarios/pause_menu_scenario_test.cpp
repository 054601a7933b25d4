// The pause menu and the help page: who pauses, who resumes, which panel
// replaces which, the quit button, and the touches that do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/settings_store.h"
#include "tests/scenarios/panel_scenario.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace panel_scenario;

TEST(PauseMenuScenario, PauseStopsThePlayAndResumeRestartsIt) {
  Scenario game;
  enterBattle(game);
  game.run({"wait 1"});
  const rapidjson::Document before = game.state();
  game.run({"tap Button_12"});
  rapidjson::Document state = game.state();
  EXPECT_EQ(panels(state), std::vector<int>{130});
  EXPECT_TRUE(gamePaused(state));
  EXPECT_EQ(effectsSince(before, state), std::vector<std::string>{"music/sound/button.wav"});
  // Paused: the enemies stand still while time passes.
  game.run({"wait 1"});
  EXPECT_EQ(game.state()["battle"]["enemies"], state["battle"]["enemies"]);
  EXPECT_GT(state["battle"]["enemies"].Size(), 0u);

  game.run({"tap Button_7"});
  state = game.state();
  EXPECT_TRUE(panels(state).empty());
  EXPECT_FALSE(gamePaused(state));
}

// Upgrade, change map and help put their panel in the menu's place and leave
// the game paused; the help page's close returns straight to play.
TEST(PauseMenuScenario, EachMenuButtonReplacesTheMenuByItsPanel) {
  const struct {
    const char* button;
    int tag;
  } cases[] = {{"Button_3", 133}, {"Button_4", 132}, {"Button_6", 136}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Scenario game;
    enterBattle(game);
    game.run({"tap Button_12", std::string("tap 130/") + c.button});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(panels(state), std::vector<int>{c.tag});
    EXPECT_TRUE(gamePaused(state));
  }

  Scenario game;
  enterBattle(game);
  game.run({"tap Button_12", "tap 130/Button_6", "tap 136/Button_3"});
  EXPECT_TRUE(panels(game.state()).empty());
  EXPECT_FALSE(gamePaused(game.state()));
}

// Only a touch lifted inside the button acts: one that began there and was
// dragged off before it lifted does nothing.
TEST(PauseMenuScenario, ATouchDraggedOffAButtonDoesNothing) {
  Scenario game;
  enterBattle(game);
  game.run({"tap Button_12"});
  const rapidjson::Document before = game.state();
  game.run({touchLine("down", "Button_7"), "wait 0.0167"});
  game.run({touchLine("move", "Button_7", 0, 200), "wait 0.0167"});
  game.run({touchLine("up", "Button_7", 0, 200), "wait 0.0167"});
  const rapidjson::Document after = game.state();
  EXPECT_EQ(panels(after), std::vector<int>{130});
  EXPECT_TRUE(gamePaused(after));
  EXPECT_TRUE(effectsSince(before, after).empty());
}

TEST(PauseMenuScenario, WithMusicOffNoButtonClicks) {
  runner::RunnerOptions options;
  options.music = false;
  Scenario game(options);
  enterBattle(game);
  const rapidjson::Document before = game.state();
  game.run({"tap Button_12", "tap 130/Button_6", "tap 136/Button_3", "tap Button_12",
            "tap 130/Button_7"});
  const rapidjson::Document after = game.state();
  EXPECT_TRUE(effectsSince(before, after).empty());
  EXPECT_TRUE(panels(after).empty());
}

// Quit saves both halves of the record and asks for exitGame1; the menu
// stays and the game stays paused, and without a host nothing more happens.
TEST(PauseMenuScenario, QuitSavesTheRecordAndAsksTheHostToLeave) {
  for (const bool withHost : {true, false}) {
    SCOPED_TRACE(withHost ? "with a host" : "without a host");
    runner::RunnerOptions options;
    if (!withHost) options.hostMissing = {"exitGame1"};
    Scenario game(options);
    enterBattle(game);
    game.run({"tap Button_12"});
    // Values only the record holds until it is saved.
    HelloWorld::single->player.coinsNumber = 777;
    HelloWorld::single->player.mapNumber = 2;
    const rapidjson::Document before = game.state();
    game.run({"tap 130/Button_5"});
    const rapidjson::Document after = game.state();
    EXPECT_EQ(after["store"]["coinsNumber"].GetInt(), 777);
    EXPECT_EQ(after["store"]["mapNumber"].GetInt(), 2);
    EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnflushedChanges());
    const std::vector<std::string> calls = hostCallsSince(before, after);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "exitGame1"), withHost ? 1 : 0);
    EXPECT_EQ(panels(after), std::vector<int>{130});
    EXPECT_TRUE(gamePaused(after));
  }
}

// A menu whose layout cannot be read is not opened, and the game is not
// paused behind nothing: a pause with no menu would never end.
TEST(PauseMenuScenario, AMenuThatCannotBeBuiltLeavesThePlayRunning) {
  namespace fs = std::filesystem;
  // A copy of the built tree (hard links: a link leading out of the tree is
  // refused) without the menu.
  TempFolder assets;
  fs::copy(GAME_ASSET_DIR, assets.path(),
           fs::copy_options::recursive | fs::copy_options::create_hard_links);
  fs::remove_all(assets.file("ui/caidan"));
  runner::RunnerOptions options;
  options.assetDir = assets.path().string();
  Scenario game(options);
  // Said when the loading screen reads the layouts, or at the latest on the tap.
  ::testing::internal::CaptureStderr();
  enterBattle(game);
  game.run({"tap Button_12"});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("caidan"), std::string::npos);
  EXPECT_TRUE(panels(game.state()).empty());
  EXPECT_FALSE(gamePaused(game.state()));
}

}  // namespace

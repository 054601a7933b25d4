// The desktop game as a player runs it, into a battle (its automatic player
// plays) or kept on the title, and out again by every way there is: the
// window's close button, the keys, the pause menu's quit, SIGTERM, SIGINT
// and --seconds. However it leaves: exit status 0, nothing on stderr, the
// store as the game last had it, the progress saved where the way out is
// the back key's, a whole replay and the dump.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "app/replay/replay.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "tests/programs/program_run.h"
#include "tests/programs/x_display.h"

namespace {

using namespace std::chrono_literals;
using programs::ChildProcess;

enum class Driver { Offscreen, X11 };
enum class Way {
  Seconds,        // --seconds runs out
  Term,           // SIGTERM
  Interrupt,      // SIGINT, Ctrl-C in the terminal
  TermTwice,      // SIGTERM, and again at once: no waiting for the game
  Backspace,      // the keyboard's back key in battle
  SystemBack,     // a device's back key (XF86Back)
  CloseWindow,    // the window manager's close button
  Escape,         // on the title
  PauseMenuQuit,  // P, then the pause menu's quit button
};

struct Case {
  const char* name;
  Driver driver;
  bool battle;  // into a battle first (else the title)
  Way way;
  bool savesFirst;  // the way out is the back key's: the battle saves the progress
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Long enough for the automatic player to reach the battle on a slow build.
constexpr double kBattleSeconds = 20.0;

const Case kCases[] = {
    {"SecondsOnTheTitle", Driver::Offscreen, false, Way::Seconds, false},
    {"SecondsInBattle", Driver::Offscreen, true, Way::Seconds, false},
    {"TermInBattle", Driver::Offscreen, true, Way::Term, true},
    {"InterruptInBattle", Driver::Offscreen, true, Way::Interrupt, true},
    {"InterruptOnTheTitle", Driver::Offscreen, false, Way::Interrupt, false},
    {"TermTwiceInBattle", Driver::Offscreen, true, Way::TermTwice, false},
    {"BackspaceInBattle", Driver::X11, true, Way::Backspace, true},
    {"SystemBackInBattle", Driver::X11, true, Way::SystemBack, true},
    {"CloseTheWindowInBattle", Driver::X11, true, Way::CloseWindow, true},
    {"CloseTheWindowOnTheTitle", Driver::X11, false, Way::CloseWindow, false},
    {"EscapeOnTheTitle", Driver::X11, false, Way::Escape, false},
    {"PauseMenuQuitInBattle", Driver::X11, true, Way::PauseMenuQuit, true},
    {"TermInBattleInAWindow", Driver::X11, true, Way::Term, true},
};

// Where the pause menu's quit button is in a 960 × 540 window (pixels, y
// down), found by playing the game headless to that menu.
std::pair<int, int> pauseMenuQuitInWindow() {
  runner::RunnerOptions options;
  options.assetDir = GAME_ASSET_DIR;
  runner::HeadlessRunner game(options);
  for (const char* line : {"tap Button_2", "wait-for-scene battle", "wait 0.5", "tap Button_12"})
    EXPECT_EQ(game.runLine(line).status, 0) << line;
  engine::Node* menu =
      runner::findFrontMostByTag(engine::Director::getInstance()->getRunningScene(), 130);
  engine::Node* quit = menu ? runner::findFrontMostByName(menu, "Button_5") : nullptr;
  if (!quit) {
    ADD_FAILURE() << "no quit button in the pause menu";
    return {0, 0};
  }
  const engine::Vec2 centre = runner::worldCentreOf(*quit);
  return {static_cast<int>(centre.x), 540 - static_cast<int>(centre.y)};
}

class DesktopExit : public ::testing::TestWithParam<Case> {};

TEST_P(DesktopExit, EndsWithStatusZeroAndLeavesEverythingWhole) {
  const Case& c = GetParam();
  programs::RunFiles files;
  std::unique_ptr<programs::VirtualDisplay> display;
  std::pair<int, int> quitButton;
  if (c.way == Way::PauseMenuQuit) quitButton = pauseMenuQuitInWindow();

  ChildProcess::Settings settings;
  settings.args = {GAME_PROGRAM, "--assets", GAME_ASSET_DIR, "--store",    files.store, "--seed",
                   "3",          "--mute",   "--record",     files.replay, "--dump",    files.dump};
  if (c.battle) settings.args.push_back("--autoplay");
  if (c.way == Way::Seconds) {
    settings.args.push_back("--seconds");
    settings.args.push_back(c.battle ? std::to_string(kBattleSeconds) : "1.5");
  }
  settings.outputFolder = files.folder.path().string();
  settings.setEnv = {{"SDL_AUDIODRIVER", "dummy"},
                     {"XDG_DATA_HOME", files.folder.file("xdg")},
                     {"HOME", files.folder.file("home")}};
  if (c.driver == Driver::Offscreen) {
    settings.setEnv["SDL_VIDEODRIVER"] = "offscreen";
    settings.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
  } else {
    std::string why;
    display = programs::VirtualDisplay::start(files.folder.path().string(), why);
    if (!display) GTEST_SKIP() << "no X server for a real window: " << why;
    settings.setEnv["SDL_VIDEODRIVER"] = "x11";
    settings.setEnv["DISPLAY"] = display->name();
    settings.unsetEnv = {"WAYLAND_DISPLAY"};
  }
  ChildProcess game(settings);

  // Running, with its handlers in place: it has said where it records.
  ASSERT_TRUE(game.waitUntil(
      [&] { return game.out().find("recording a replay") != std::string::npos; }, 30s))
      << game.err();
  std::unique_ptr<programs::XWindowOf> window;
  if (display) {
    ASSERT_TRUE(game.waitUntil(
        [&] {
          return (window = programs::XWindowOf::find(display->name(), game.pid())) != nullptr;
        },
        30s))
        << "no window of the game on " << display->name() << "\n"
        << game.err();
  }
  if (c.battle && c.way != Way::Seconds) {
    // The battle saves the progress record as it begins.
    ASSERT_TRUE(game.waitUntil([&] { return std::filesystem::exists(files.store); }, 60s))
        << game.err();
    std::this_thread::sleep_for(1s);  // a second of fighting
  } else if (c.way != Way::Seconds) {
    std::this_thread::sleep_for(300ms);
  }

  switch (c.way) {
    case Way::Seconds:
      break;
    case Way::Term:
      game.sendSignal(SIGTERM);
      break;
    case Way::Interrupt:
      game.sendSignal(SIGINT);
      break;
    case Way::TermTwice:
      game.sendSignal(SIGTERM);
      game.sendSignal(SIGTERM);
      break;
    case Way::Backspace:
      EXPECT_TRUE(window->tapKey("BackSpace"));
      break;
    case Way::SystemBack:
      EXPECT_TRUE(window->tapKey("XF86Back"));
      break;
    case Way::CloseWindow:
      EXPECT_TRUE(window->close());
      break;
    case Way::Escape:
      EXPECT_TRUE(window->tapKey("Escape"));
      break;
    case Way::PauseMenuQuit:
      EXPECT_TRUE(window->tapKey("p"));
      // Clicked again until the menu, open by then, has the click: on a busy
      // machine the first may come before the menu does.
      for (int click = 0; click < 10 && game.running(); ++click) {
        std::this_thread::sleep_for(700ms);
        EXPECT_TRUE(window->click(quitButton.first, quitButton.second));
        game.waitUntil([&] { return !game.running(); }, 2s);
      }
      break;
  }
  const programs::Ending ending = game.wait(c.way == Way::Seconds ? 90s : 30s);
  const std::string err = game.err();
  const std::string out = game.out();
  window.reset();

  EXPECT_TRUE(ending.exited && ending.status == 0) << ending.describe() << "\n" << err;
  EXPECT_FALSE(game.timedOut()) << "it did not leave";
  EXPECT_EQ(programs::faultReports(err), "") << err;
  EXPECT_EQ(err, "");

  // Every line said reached the file, the last one too.
  EXPECT_NE(out.find("replay saved to " + files.replay + " ("), std::string::npos) << out;
  const auto recorded = replay::parseReplay(readFile(files.replay));
  ASSERT_TRUE(recorded) << recorded.error();
  EXPECT_GT(recorded->frames.size(), 0u);

  const auto dump = programs::readJson(files.dump);
  ASSERT_TRUE(dump);
  EXPECT_STREQ((*dump)["scene"].GetString(), c.battle ? "battle" : "title");
  // The file holds what the game held at its end.
  const engine::SettingsEntries stored = programs::storeEntries(files.store);
  EXPECT_EQ(programs::describe(stored), programs::describe(programs::dumpedStore(*dump)));
  if (c.battle) {
    ASSERT_TRUE(dump->HasMember("battle"));
    const rapidjson::Value& player = (*dump)["battle"]["player"];
    for (const char* key : {"coinsNumber", "currentBlood", "currentMana", "heroID", "mapNumber"}) {
      SCOPED_TRACE(key);
      const auto found = stored.find(key);
      ASSERT_NE(found, stored.end());
      if (c.savesFirst) {
        EXPECT_EQ(std::get<std::int32_t>(found->second), player[key].GetInt());
      }
    }
  } else {
    EXPECT_TRUE(stored.empty()) << programs::describe(stored);
  }

  // The replay plays headless to the scene the run ended in.
  ChildProcess::Settings replaying;
  replaying.args = {GAME_PROGRAM, "--headless", "--assets", GAME_ASSET_DIR,
                    "--replay",   files.replay, "--dump",   files.folder.file("replayed.json")};
  TempFolder replayOutput;
  replaying.outputFolder = replayOutput.path().string();
  ChildProcess player(replaying);
  const programs::Ending played = player.wait(60s);
  EXPECT_TRUE(played.exited && played.status == 0) << played.describe() << "\n" << player.err();
  EXPECT_EQ(programs::faultReports(player.err()), "") << player.err();
  const auto replayed = programs::readJson(files.folder.file("replayed.json"));
  ASSERT_TRUE(replayed);
  EXPECT_STREQ((*replayed)["scene"].GetString(), (*dump)["scene"].GetString());
}

TEST(DesktopStore, AFolderDeletedMidRunIsMadeAndLockedAgainBeforeTheLastSave) {
  programs::RunFiles files;
  ChildProcess::Settings settings;
  settings.args = {GAME_PROGRAM, "--assets", GAME_ASSET_DIR, "--store", files.store, "--seed",
                   "4",          "--mute",   "--autoplay",   "--dump",  files.dump};
  settings.outputFolder = files.folder.path().string();
  settings.setEnv = {{"SDL_AUDIODRIVER", "dummy"},
                     {"SDL_VIDEODRIVER", "offscreen"},
                     {"XDG_DATA_HOME", files.folder.file("xdg")}};
  settings.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
  ChildProcess game(settings);
  ASSERT_TRUE(game.waitUntil([&] { return std::filesystem::exists(files.store); }, 60s))
      << game.err();
  std::this_thread::sleep_for(500ms);
  std::filesystem::remove_all(files.folder.file("data"));

  game.sendSignal(SIGTERM);  // in battle: the back key, which saves
  const programs::Ending ending = game.wait(30s);
  EXPECT_TRUE(ending.exited && ending.status == 0) << ending.describe() << "\n" << game.err();
  EXPECT_EQ(programs::faultReports(game.err()), "") << game.err();
  EXPECT_TRUE(std::filesystem::exists(files.store + ".lock"));
  const auto dump = programs::readJson(files.dump);
  ASSERT_TRUE(dump);
  EXPECT_EQ(programs::describe(programs::storeEntries(files.store)),
            programs::describe(programs::dumpedStore(*dump)));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, DesktopExit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

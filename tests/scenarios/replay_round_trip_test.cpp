// The desktop game recorded while a player plays (injected SDL events under
// SDL's dummy video driver, on a clock that moves a frame per reading), then
// the replay played headless: it ends in the state the recorded run ended in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "app/headless/state_json.h"
#include "app/sdl/desktop_game.h"
#include "app/sdl/desktop_session.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/settings_store.h"
#include "game/battle/battle_constants.h"
#include "game/shell/game_app.h"
#include "host/bridge/host_bridge.h"
#include "tests/scenarios/desktop_recording.h"
#include "tests/support/temp_folder.h"

namespace {

using desktop_recording::kWindowHeight;
using desktop_recording::kWindowWidth;

SDL_Event mouseAt(Uint32 type, engine::Vec2 design) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(design.x * kWindowWidth / 960.0f);
  e.button.y = static_cast<int>((540.0f - design.y) * kWindowHeight / 540.0f);
  return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event windowEvent(Uint32 window, Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = kind;
  return e;
}

// A minute of play at 60 frames a second: into the battle, walking, attacking,
// a trip to the background and back, and a credit from the host's thread.
bool play(desktop::DesktopSession& session, std::uint64_t frame) {
  static std::uint64_t battleFrom = 0;
  if (frame == 0) battleFrom = 0;
  if (frame == 30) {
    engine::Node* start = runner::findFrontMostByName(
        engine::Director::getInstance()->getRunningScene(), kStartButtonName);
    if (!start) return false;
    session.handleEvent(mouseAt(SDL_MOUSEBUTTONDOWN, runner::worldCentreOf(*start)));
    session.handleEvent(mouseAt(SDL_MOUSEBUTTONUP, runner::worldCentreOf(*start)));
  }
  if (battleFrom == 0) {
    if (runner::runningSceneName() == "battle") battleFrom = frame;
    // Frames run far faster than real time here, the texture loader does
    // not: let it catch up every third frame, so that its completions land
    // a frame or two after their requests.
    if (frame % 3 == 0) engine::TextureCache::getInstance()->waitForAsyncLoads();
    return frame < 1200;  // the loading screen takes far less
  }
  const std::uint64_t t = frame - battleFrom;
  const auto key = [&](Uint32 type, SDL_Keycode sym) { session.handleEvent(keyEvent(type, sym)); };
  if (t == 10) key(SDL_KEYDOWN, SDLK_RIGHT);
  if (t == 200) key(SDL_KEYDOWN, SDLK_UP);
  if (t == 400) key(SDL_KEYUP, SDLK_RIGHT);
  if (t % 90 == 45 && t < 3000) key(SDL_KEYDOWN, SDLK_j);
  if (t % 90 == 50 && t < 3000) key(SDL_KEYUP, SDLK_j);
  if (t == 700) key(SDL_KEYUP, SDLK_UP);
  if (t == 800) {
    session.handleEvent(windowEvent(session.windowId(), SDL_WINDOWEVENT_MINIMIZED));
  }
  if (t == 860) {
    session.handleEvent(windowEvent(session.windowId(), SDL_WINDOWEVENT_RESTORED));
  }
  if (t == 900) {
    // As the store credits a purchase: from a thread of its own.
    std::thread store([] { host::hostBridge()->getPoint(300); });
    store.join();
  }
  if (t == 1000) session.handleEvent(mouseAt(SDL_MOUSEBUTTONDOWN, {150, 150}));
  if (t == 1001) {
    SDL_Event move = mouseAt(SDL_MOUSEMOTION, {80, 90});
    move.motion.x = move.button.x;
    move.motion.y = move.button.y;
    session.handleEvent(move);
  }
  if (t == 1600) session.handleEvent(mouseAt(SDL_MOUSEBUTTONUP, {80, 90}));
  if (t == 1700) key(SDL_KEYDOWN, SDLK_a);
  if (t == 2400) key(SDL_KEYUP, SDLK_a);
  return t < 3600;
}

TEST(ReplayRoundTrip, AMinuteOfDesktopPlayReplaysHeadlessToTheSameState) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  TempFolder folder;

  runner::GameStateWatcher watcher;
  desktop::DesktopOptions options = desktop_recording::recordingOptions(folder, watcher, 11, play);
  options.storeFile = folder.file("settings.store");
  options.purchaseDelaySeconds = 0.0;
  ASSERT_EQ(desktop::runDesktopGame(options), 0);
  engine::SettingsStore::resetSharedInstance();

  const std::string recorded = readFile(folder.file("desktop.json"));
  ASSERT_NE(recorded.find("\"scene\":\"battle\""), std::string::npos) << recorded.substr(0, 300);
  // The credit landed: 300 coins on top of the store's starting 500, and
  // whatever the attacks' coin drops brought.
  const std::size_t coins = recorded.find("\"coinsNumber\":");
  ASSERT_NE(coins, std::string::npos);
  EXPECT_GE(std::stol(recorded.substr(coins + 14)), 800) << recorded.substr(0, 400);
  const std::string replay = readFile(folder.file("replay.txt"));
  EXPECT_NE(replay.find("\nbackground\n"), std::string::npos);
  EXPECT_NE(replay.find("\ncredit 300\n"), std::string::npos);
  EXPECT_NE(replay.find("\nload\n"), std::string::npos);
  // The attacks' combo timing reads the clock within frames, beside the
  // director's own reading at each frame's start.
  bool moreThanOneReading = false;
  for (std::size_t at = replay.find("\nframe "); at != std::string::npos;
       at = replay.find("\nframe ", at + 1)) {
    const std::string line = replay.substr(at + 1, replay.find('\n', at + 1) - at - 1);
    if (std::count(line.begin(), line.end(), ' ') >= 3) moreThanOneReading = true;
  }
  EXPECT_TRUE(moreThanOneReading);

  ASSERT_EQ(runner::runHeadless(
                {"--replay", folder.file("replay.txt"), "--dump", folder.file("replayed.json")},
                GAME_ASSET_DIR),
            0);
  EXPECT_EQ(readFile(folder.file("replayed.json")), recorded);

  // A replay the game does not follow (a frame's clock reading taken away)
  // is caught where it parts, naming the line.
  std::string damaged = replay;
  const std::size_t frameLine = damaged.find("\nframe ", damaged.size() / 2);
  const std::size_t reading = damaged.rfind(' ', damaged.find('\n', frameLine + 1));
  damaged.erase(reading, damaged.find('\n', frameLine + 1) - reading);
  folder.write("damaged.txt", damaged);
  const int line =
      static_cast<int>(std::count(damaged.begin(), damaged.begin() + frameLine + 1, '\n')) + 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner::runHeadless({"--replay", folder.file("damaged.txt")}, GAME_ASSET_DIR), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("replay line " + std::to_string(line) + ": the game read the clock"),
            std::string::npos)
      << said;
}

}  // namespace

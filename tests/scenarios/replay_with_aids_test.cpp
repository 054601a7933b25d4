// The desktop game recorded while the automatic player (F2) plays with the
// collision shapes on (F1), then the replay played headless: the aids'
// touches are in the recording like a person's, and they read no clock, so
// the replay ends in the state the recorded run ended in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/headless/headless_runner.h"
#include "app/headless/state_json.h"
#include "app/play_aid.h"
#include "app/sdl/desktop_game.h"
#include "app/sdl/desktop_session.h"
#include "engine/base/clock.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/settings_store.h"
#include "game/shell/game_app.h"
#include "tests/scenarios/desktop_recording.h"
#include "tests/support/temp_folder.h"

namespace {

SDL_Event keyDown(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

// F1 and F2 at once, then 40 s of the player's game.
bool play(desktop::DesktopSession& session, std::uint64_t frame) {
  if (frame == 2) {
    session.handleEvent(keyDown(SDLK_F1));
    session.handleEvent(keyDown(SDLK_F2));
  }
  // Frames run far faster than real time here, the texture loader does not.
  if (frame % 3 == 0) engine::TextureCache::getInstance()->waitForAsyncLoads();
  return frame < 60 * 40;
}

TEST(ReplayWithAids, AnAutomaticGameWithTheShapesOnReplaysToTheSameState) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  TempFolder folder;

  runner::GameStateWatcher watcher;
  desktop::DesktopOptions options = desktop_recording::recordingOptions(folder, watcher, 12, play);
  options.storeFile = folder.file("settings.store");
  options.makeAid = [] { return std::make_unique<GamePlayAid>(3); };
  ASSERT_EQ(desktop::runDesktopGame(options), 0);
  engine::SettingsStore::resetSharedInstance();

  const std::string recorded = readFile(folder.file("desktop.json"));
  // The player took the game into a battle and fought there.
  ASSERT_NE(recorded.find("\"scene\":\"battle\""), std::string::npos) << recorded.substr(0, 300);
  EXPECT_EQ(recorded.find("\"bloodSpent\":0,"), std::string::npos);

  ASSERT_EQ(runner::runHeadless(
                {"--replay", folder.file("replay.txt"), "--dump", folder.file("replayed.json")},
                GAME_ASSET_DIR),
            0);
  EXPECT_EQ(readFile(folder.file("replayed.json")), recorded);
}

}  // namespace

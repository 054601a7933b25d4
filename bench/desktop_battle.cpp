// The desktop program's memory in a battle on map 3: the game as the desktop
// program runs it (its window, renderer, sound off, the automatic player
// switched on as F2 does), on SDL's offscreen video driver, from the title
// into the battle and on for a while, then out. Prints one JSON array of
// {"name", "value", "unit", "target", "met"} rows: the peak resident size
// of the whole process, and whether the battle was reached.
//
//   desktop_battle_bench ASSET_DIR [SECONDS]
#include <SDL_keycode.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/headless/scene_query.h"
#include "app/play_aid.h"
#include "app/sdl/desktop_game.h"
#include "app/sdl/desktop_options.h"
#include "bench/peak_memory.h"
#include "engine/platform/settings_store.h"
#include "game/shell/game_app.h"
#include "tests/support/temp_folder.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: desktop_battle_bench ASSET_DIR [SECONDS]\n");
    return 2;
  }
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const double seconds = argc > 2 ? std::atof(argv[2]) : 30.0;

  const TempFolder folder;
  const std::string store = (folder.path() / "settings.store").string();
  engine::SettingsStore::setSharedPath(store);
  engine::SettingsStore::getInstance().setIntegerForKey("mapNumber", 3);
  if (!engine::SettingsStore::getInstance().flush() ||
      !engine::SettingsStore::waitForSharedWrites()) {
    std::fprintf(stderr, "desktop_battle_bench: cannot write the store\n");
    return 1;
  }
  engine::SettingsStore::resetSharedInstance();

  desktop::DesktopOptions options;
  options.assetDir = argv[1];
  options.storeFile = store;
  options.sound = false;
  options.seed = 1;
  options.maxSeconds = seconds;
  options.replayFolder = (folder.path() / "replays").string();
  options.makeApplication = [] { return std::make_unique<GameApp>(); };
  options.makeAid = []() -> std::unique_ptr<desktop::DesktopAid> {
    auto aid = std::make_unique<GamePlayAid>(1);
    aid->keyDown(SDLK_F2);  // the automatic player plays
    return aid;
  };
  long battleFrames = 0;
  options.afterFrame = [&battleFrames] {
    if (runner::runningBattle()) ++battleFrames;
  };
  const int status = desktop::runDesktopGame(options);
  // Let go of the store here, while every static it reaches still lives.
  engine::SettingsStore::resetSharedInstance();
  if (status != 0 || battleFrames == 0) {
    std::fprintf(stderr, "desktop_battle_bench: the game ended with %d after %ld battle frames\n",
                 status, battleFrames);
    return 1;
  }
  std::printf(
      "[\n  {\"name\": \"desktop program, map 3 battle: peak resident size\", \"value\": %.6g, "
      "\"unit\": \"MiB\", \"target\": null, \"met\": null},\n"
      "  {\"name\": \"desktop program, map 3 battle: frames in the battle\", \"value\": %ld, "
      "\"unit\": \"frames\", \"target\": null, \"met\": null}\n]\n",
      peakResidentMiB(), battleFrames);
  return 0;
}

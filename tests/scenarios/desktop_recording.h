#pragma once

// What the tests that record a desktop game and replay it headless share:
// a wall clock that steps a frame a reading, and the options of a recorded,
// unpaced, silent desktop run whose state at exit `watcher` describes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/headless/state_json.h"
#include "app/sdl/desktop_options.h"
#include "engine/base/clock.h"
#include "game/shell/game_app.h"
#include "tests/support/temp_folder.h"

namespace desktop_recording {

// Wall time that moves on by one 60th of a second at each reading: a frame
// a reading, however fast the test runs the frames.
class SteppingClock final : public engine::Clock {
 public:
  engine::WallTime now() const override {
    const std::int64_t micros = 16667 * readings_++;
    return engine::WallTime{1767225600 + micros / 1000000, micros % 1000000};
  }

 private:
  mutable std::int64_t readings_ = 0;
};

inline constexpr int kWindowWidth = 240;
inline constexpr int kWindowHeight = 135;

// A desktop run in a 240 × 135 window that records into "replay.txt" and
// dumps into "desktop.json" of `folder`, played by `play` before each frame.
inline desktop::DesktopOptions recordingOptions(
    const TempFolder& folder, runner::GameStateWatcher& watcher, std::uint32_t seed,
    std::function<bool(desktop::DesktopSession&, std::uint64_t)> play) {
  desktop::DesktopOptions options;
  options.assetDir = GAME_ASSET_DIR;
  options.makeApplication = [] { return std::make_unique<GameApp>(); };
  options.windowWidth = kWindowWidth;
  options.windowHeight = kWindowHeight;
  options.sound = false;
  options.seed = seed;
  options.recordFile = folder.file("replay.txt");
  options.dumpFile = folder.file("desktop.json");
  options.wallClock = std::make_shared<SteppingClock>();
  options.paced = false;
  options.beforeFrame = std::move(play);
  options.afterFrame = [&watcher] { watcher.afterFrame(); };
  options.describeState = [&watcher](const desktop::DesktopOptions::RunState& state) {
    return watcher.stateJson(state.timeSeconds, state.frame, state.sounds);
  };
  return options;
}

}  // namespace desktop_recording

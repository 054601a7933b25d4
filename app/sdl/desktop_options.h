#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"

namespace engine {
class Application;
class Clock;
class RecordingAudioBackend;
}  // namespace engine

namespace desktop {

class DesktopAid;
class DesktopSession;

/// How the desktop game is run. Every member has a usable default but the
/// application factory.
struct DesktopOptions {
  /// The asset tree the game loads (a folder). Empty: the working folder.
  std::string assetDir;
  /// The settings store's file. Empty: the user's data folder
  /// (SettingsStore::defaultPath(kStoreAppName)).
  std::string storeFile;
  /// Makes the game's application object (the game's GameApp); it is
  /// launched once the window, the sound and the host are ready.
  std::function<std::unique_ptr<engine::Application>()> makeApplication;
  /// Window size at start, in window points.
  int windowWidth = 960;
  int windowHeight = 540;
  /// Play sound through the default audio device (false: silent).
  bool sound = true;
  /// What the host answers when the game asks whether music is wanted.
  bool hostMusic = true;
  /// Real seconds from a purchase to its credit.
  double purchaseDelaySeconds = 0.8;
  /// Seed of the game's random choices; nullopt: from the clock (printed).
  std::optional<long> seed;
  /// End after this much real time (for smoke runs); nullopt: until the game leaves.
  std::optional<double> maxSeconds;
  /// When set, the last frame is written there as a PNG when the game ends.
  std::string screenshotOnExit;
  /// The automatic player plays from launch, as if F2 were pressed then
  /// (makeAid reads it).
  bool autoplay = false;
  /// Makes the aid the session carries beside the game (DesktopAid), once
  /// the game has launched; empty or null: none.
  std::function<std::unique_ptr<DesktopAid>()> makeAid;
  /// When set, a replay of the run is written there (docs/replay.md), frame
  /// by frame from the launch until the game ends or F3 stops it.
  std::string recordFile;
  /// Where F3 puts its replays. Empty: "replays" beside the default store
  /// (the user's data folder).
  std::string replayFolder;
  /// When above 0, the run's own replay is streamed into replayFolder as it
  /// is played ("run-….txt", what a crash leaves), and that many runs'
  /// replays are kept there, this one's included. 0: none.
  std::size_t keptRunReplays = 0;
  /// When set, the state at exit is written there as the headless runner
  /// writes it (describeState makes it).
  std::string dumpFile;
  /// Makes the state's JSON for dumpFile; the desktop layer knows nothing of
  /// the game, so the program hands it in.
  struct RunState {
    double timeSeconds = 0.0;  ///< from the first clock reading to the last
    std::uint64_t frame = 0;   ///< frames the game ran
    const engine::RecordingAudioBackend* sounds = nullptr;  ///< every sound call
  };
  std::function<std::string(const RunState&)> describeState;
  /// Called after every frame the game ran (the program keeps what
  /// describeState needs).
  std::function<void()> afterFrame;

  // For tests and tools that drive the program:
  /// The wall clock the game reads (null: the machine's).
  std::shared_ptr<engine::Clock> wallClock;
  /// Whether frames are paced in real time (false: as fast as they run).
  bool paced = true;
  /// Called before each frame's events are handled, with the session and the
  /// number of frames run; returning false ends the run.
  std::function<bool(DesktopSession&, std::uint64_t)> beforeFrame;
};

/// The application name under which the store lives in the user's data folder.
inline constexpr const char* kStoreAppName = "pocket-brawl";

/// Reads the desktop game's command-line options (what follows the program
/// name) into `options`, keeping what they do not mention:
///
///     --assets DIR          the asset tree
///     --store FILE          the settings store's file
///     --seed N              seed of the random choices
///     --window WxH          the window's size at start (each side 64 to 8192)
///     --mute                no sound
///     --music on|off        what the host answers when asked for music
///     --seconds S           leave after S seconds of real time (0 to 86400)
///     --screenshot FILE     write the last frame there as a PNG
///     --record FILE         write a replay of the run there
///     --dump FILE           write the state at exit there (as JSON)
///     --autoplay            the automatic player plays from launch
///
/// The error names the option and what is wrong with it.
engine::Status parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options);

/// The text that describes parseDesktopOptions' options, for a usage message.
extern const char* const kDesktopUsage;

}  // namespace desktop

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/platform/settings_format.h"
#include "host/bridge/host_bridge.h"

namespace replay {
struct CheckedReplay;
}

namespace runner {

/// One `--set KEY=VALUE`: a value written into the store before launch, as if
/// an earlier run had saved it.
struct StorePreset {
  std::string key;
  engine::SettingsValue value;
};

/// Makes the host bridge of a run. It is handed the poster that carries the
/// host's credits onto the director's main-thread queue, and is called once,
/// on the main thread, before the game launches. A null result leaves the run
/// without a host: every resolution fails, as on a phone without the activity.
using HostFactory =
    std::function<std::shared_ptr<host::HostBridge>(host::HostBridge::Poster poster)>;

/// How a headless run is set up. Every member has the default the command
/// line gives when its option is absent.
struct RunnerOptions {
  /// The asset tree. Empty: the caller's default (the program uses
  /// <bin>/../assets).
  std::string assetDir;
  /// The settings store's file. Empty: a fresh store in a temporary folder,
  /// removed when the run ends.
  std::string storeFile;
  /// Seed of lrand48.
  long seed = 1;
  /// The script: a file, "-" for standard input, empty for none.
  std::string scriptFile;
  /// The run ends at this much virtual time (seconds) even if script lines
  /// remain; when the script ends sooner, the game runs on until then.
  /// Without it, the run ends with the script.
  std::optional<double> seconds;
  /// Where the state is written when the run ends; empty for nowhere.
  std::string dumpFile;
  /// A replay to play back (docs/replay.md): its seed, store, host answer,
  /// input and clock readings stand in for the options above. Empty: none.
  std::string replayFile;
  /// The replay itself, checked and opened by the caller (runHeadless opens
  /// replayFile); the run reads it as it plays.
  std::shared_ptr<replay::CheckedReplay> replay;
  /// What the host's isMusicPlay answers.
  bool music = true;
  /// Host operations whose resolution fails ("getInstance", "isMusicPlay", ...).
  std::vector<std::string> hostMissing;
  /// The host's getInstance returns null.
  bool hostNullInstance = false;
  /// Store entries written before launch, in order.
  std::vector<StorePreset> presets;
  /// With a folder: a picture of the frame goes there at launch, every
  /// screenshotEverySeconds of virtual time, and at the end (see
  /// ShotSeries). The folder is created if missing. Empty: no pictures.
  std::string screenshotFolder;
  /// Seconds of virtual time between two pictures of the series, from
  /// kMinShotIntervalSeconds to kMaxRunSeconds; used only with a folder.
  double screenshotEverySeconds = 1.0;
  /// The automatic player plays from launch (autoplay::AutoPlayer), its
  /// wandering drawn from `seed`; a script runs alongside it.
  bool autoplay = false;
  /// Draw the collision shapes over every picture (ShapeOverlay).
  bool debugShapes = false;
  /// Print a short account of the game in plain English to stdout when the
  /// run ends (describeRun).
  bool summary = false;
  /// Decode a picture's pixels when a picture of the frame first needs them,
  /// not as its file loads (engine::TextureCache::setPixelDecoding): a run
  /// that takes no picture decodes none. No command-line option turns it
  /// off; the pictures are the same either way.
  bool decodePixelsOnFirstUse = true;
  /// The host in place of the scriptable test host (a real activity behind
  /// JNI, for one). Empty: the test host, set up by music, hostMissing and
  /// hostNullInstance, which a host from here ignores. No command-line option
  /// sets it: the program always plays against the test host.
  HostFactory hostFactory;
};

/// Longest stretch of virtual time one run, wait or hold may ask for, in
/// seconds (a day): a typo must not turn into a run that never ends.
inline constexpr double kMaxRunSeconds = 86400.0;
/// The shortest interval `--screenshot-every` takes, in seconds. A series
/// takes at most one picture a frame, so anything shorter than a frame
/// already means every frame.
inline constexpr double kMinShotIntervalSeconds = 0.01;

/// Reads the options that follow `--headless`. The error names the option
/// and what is wrong with it.
engine::Result<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args);

/// A duration in seconds: a finite number from 0 to kMaxRunSeconds.
std::optional<double> parseSeconds(const std::string& text);

}  // namespace runner

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"

namespace engine {
class Application;
}

namespace desktop {

class DesktopAid;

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
  /// Makes the aid the session carries beside the game (DesktopAid), once
  /// the game has launched; empty or null: none.
  std::function<std::unique_ptr<DesktopAid>()> makeAid;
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
///
/// The error names the option and what is wrong with it.
engine::Status parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options);

/// The text that describes parseDesktopOptions' options, for a usage message.
extern const char* const kDesktopUsage;

}  // namespace desktop

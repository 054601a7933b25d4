#pragma once

#include "engine/core/application.h"

/// The game's application: configures the display once and runs the title
/// scene; background and foreground stop and restart the frame loop and
/// nothing else (no progress is saved, audio goes on). The host's coin
/// credits reach the game through the point handler set at launch.
class GameApp final : public engine::Application {
 public:
  GameApp() = default;

  /// Creates the view "My Game" when the director has none, sets the design
  /// resolution 960 × 540 with exact fit, turns the statistics off, sets the
  /// frame interval to 1/60 s, takes the host's credits, and runs the title
  /// scene. Always true.
  bool applicationDidFinishLaunching() override;
  /// Stops the frame loop.
  void applicationDidEnterBackground() override;
  /// Restarts the frame loop.
  void applicationWillEnterForeground() override;
};

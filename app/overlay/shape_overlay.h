#pragma once

#include <memory>
#include <vector>

#include "engine/base/vec2.h"
#include "engine/core/draw_list.h"

class HelloWorld;

namespace overlay {

/// The battle's collision shapes drawn over the frame: every body polygon
/// (the hero, each enemy, the kind-16 creature) as a thin outline, the
/// polygon of each attack, skill or strike test for 0.3 s after it ran (red
/// where it hit, yellow where it missed), and the reach of hero 2's bullets
/// in flight.
///
/// watch() puts an observer on the running battle scene that records its
/// hit tests; draw() only reads the scene. Neither changes the game: a run
/// with the overlay ends in the same state as one without. Main thread only.
class ShapeOverlay {
 public:
  /// How long a tested polygon stays on screen, in seconds.
  static constexpr double kTraceSeconds = 0.3;

  ShapeOverlay();
  /// Takes the observer off the battle it watches.
  ~ShapeOverlay();
  ShapeOverlay(const ShapeOverlay&) = delete;
  ShapeOverlay& operator=(const ShapeOverlay&) = delete;

  /// Records the hit tests of the battle that runs now (a new battle scene
  /// is watched from the first call that finds it). Call before every
  /// frame; it also drops the recorded tests older than kTraceSeconds.
  void watch();
  /// Stops recording and forgets what was recorded.
  void stop();
  /// Appends the shapes of the running battle to `list` (nothing outside a
  /// battle), and drops the recorded tests older than kTraceSeconds.
  void draw(engine::DrawList& list);

  /// Tests recorded and still shown (for tests of the overlay).
  std::size_t tracesShown() const;

 private:
  struct Trace {
    std::vector<engine::Vec2> polygonOnMap;
    bool hit = false;
    double atSeconds = 0.0;
  };
  using Traces = std::vector<Trace>;

  void dropOldTraces();

  // Shared with the observer, which may outlive this overlay inside a scene.
  std::shared_ptr<Traces> traces_;
  HelloWorld* watched_ = nullptr;
};

}  // namespace overlay

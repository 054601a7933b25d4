#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/result.h"

namespace desktop {
class OffscreenRenderer;
}
namespace engine {
class DrawList;
class Scene;
}  // namespace engine

namespace runner {

/// Pictures of a scene as the player would see it: the whole 960 × 540
/// design area in 960 × 540 pixels, drawn by SDL's software renderer into
/// memory, so no display is needed. The renderer is made on first use.
///
/// Drawing only reads the scene graph (textures get an upload cached beside
/// their pixels), so a run with pictures ends in the same state as one
/// without. Main thread only.
class FrameCamera {
 public:
  static constexpr int kWidthPixels = 960;
  static constexpr int kHeightPixels = 540;

  FrameCamera();
  ~FrameCamera();
  FrameCamera(const FrameCamera&) = delete;
  FrameCamera& operator=(const FrameCamera&) = delete;

  /// Makes the renderer unless there is one. Fails, saying why, when none
  /// can be made at all.
  engine::Status ready();
  /// Draws `scene` and writes the picture to `file` as an opaque PNG,
  /// atomically (the file holds the old or the whole new picture), creating
  /// missing folders. The error names the file and the fault.
  engine::Status take(engine::Scene& scene, const std::string& file);
  /// Drawn over every picture from now on (see SdlRenderer::setOverlay);
  /// empty for nothing.
  void setOverlay(std::function<void(engine::DrawList&)> overlay);

 private:
  std::unique_ptr<desktop::OffscreenRenderer> renderer_;
  std::function<void(engine::DrawList&)> overlay_;
};

}  // namespace runner

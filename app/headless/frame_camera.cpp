#include "app/headless/frame_camera.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sdl/offscreen_renderer.h"
#include "engine/platform/file_io.h"
#include "engine/resources/png_codec.h"

namespace runner {

FrameCamera::FrameCamera() = default;
FrameCamera::~FrameCamera() = default;

engine::Status FrameCamera::ready() {
  if (renderer_) return engine::Done{};
  // The pictures are drawn into memory and need no display; should anything
  // start SDL's video all the same, it must not go looking for one. A driver
  // the environment chose (to watch on a real screen) is left alone.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_RENDER_DRIVER", "software", 0);
  renderer_ = desktop::OffscreenRenderer::create(kWidthPixels, kHeightPixels);
  if (!renderer_) return engine::Error{"SDL's software renderer cannot be made"};
  renderer_->sdlRenderer().setOverlay(overlay_);
  return engine::Done{};
}

void FrameCamera::setOverlay(std::function<void(engine::DrawList&)> overlay) {
  overlay_ = std::move(overlay);
  if (renderer_) renderer_->sdlRenderer().setOverlay(overlay_);
}

// Written here rather than by the renderer's own PNG saver, which also logs:
// a failure is said once, by the runner, with the script line that asked.
engine::Status FrameCamera::take(engine::Scene& scene, const std::string& file) {
  const auto fail = [&](const std::string& why) -> engine::Status {
    return engine::Error{"screenshot " + file + ": " + why};
  };
  if (engine::Status made = ready(); !made) return fail(made.error());
  renderer_->render(scene);
  engine::Result<engine::Image> frame = renderer_->readPixels();
  if (!frame) return fail(frame.error());
  // A frame is what the screen shows: opaque, whatever the blending left in
  // the alpha channel.
  std::vector<std::uint8_t>& pixels = frame->pixels;
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  const engine::Result<std::vector<std::uint8_t>> png =
      engine::encodePng(*frame, engine::PngCompression::kFast);
  if (!png) return fail(png.error());
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (engine::Status written = engine::writeOutputFile(file, bytes, 0644); !written)
    return fail(written.error());
  return engine::Done{};
}

}  // namespace runner

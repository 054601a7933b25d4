#pragma once

#include <memory>
#include <string>

#include "app/sdl/sdl_renderer.h"
#include "engine/base/result.h"
#include "engine/core/renderer.h"
#include "engine/resources/image.h"

struct SDL_Surface;

namespace desktop {

/// Draws scenes into pixels in memory, with SDL's software renderer on a
/// surface: no window, no display and no video driver needed. What the
/// headless runner takes screenshots with, and what the render tests read.
///
/// Install it as the director's renderer to draw every frame, or call
/// screenshot() when a picture is wanted. Main thread only.
class OffscreenRenderer final : public engine::Renderer {
 public:
  /// A renderer of `width` × `height` pixels (default 960 × 540), or null
  /// with one line on stderr when SDL cannot make one (a size outside 1 to
  /// 8192 pixels, out of memory).
  static std::unique_ptr<OffscreenRenderer> create(int width = 960, int height = 540);

  ~OffscreenRenderer() override;
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  /// Draws `scene` into the pixels (see SdlRenderer).
  void render(engine::Scene& scene) override;
  /// The pixels drawn last (black before any frame): RGBA8, rows top to bottom.
  engine::Result<engine::Image> readPixels() const;
  /// Draws `scene` and writes the picture to `file` as a PNG (atomically:
  /// the file holds the old or the whole new picture). The error names the file.
  engine::Status screenshot(engine::Scene& scene, const std::string& file);
  /// Writes the pixels drawn last to `file` as a PNG.
  engine::Status saveLastFrame(const std::string& file) const;

  int width() const { return width_; }
  int height() const { return height_; }
  /// The renderer that draws (for its statistics).
  SdlRenderer& sdlRenderer() { return *renderer_; }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
  };

  OffscreenRenderer() = default;

  int width_ = 0;
  int height_ = 0;
  // Destroyed in reverse: the engine-side renderer (its textures) first, then
  // the SDL renderer, then the surface it draws on.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdl_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace desktop

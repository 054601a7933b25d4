#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/size.h"
#include "engine/core/draw_batches.h"
#include "engine/core/draw_list.h"
#include "engine/core/renderer.h"

namespace engine {
class Texture2D;
}

namespace desktop {

/// Draws the running scene with an SDL renderer (any: accelerated, or the
/// software one on a window or a surface).
///
/// Each frame the scene is visited into a DrawList, whose commands are
/// gathered by texture where the picture allows (DrawBatches), and every
/// batch becomes one SDL_RenderGeometry call of textured (or, without a
/// texture, plain colour) triangles, so rotation, scale and the −1 mirror
/// come out exact.
/// Blending is straight (not premultiplied) alpha. The design area (taken
/// from the director's render view, 960 × 540 without one) is stretched over
/// the whole output, each axis on its own; design y goes up, screen y down.
///
/// Textures are uploaded on first use from the Texture2D's pixels and kept in
/// its renderer-handle slot; a texture whose version moved on is uploaded
/// again. Where the SDL renderer has render targets, textures are made as
/// targets and the Texture2D lets its own pixels go (they are read back from
/// ours when asked for), so each picture is held once. Every SDL texture this
/// renderer made is destroyed with it, after the pixels only it held went
/// back to their Texture2D (a handle left in one then holds nothing), so
/// textures may outlive it.
///
/// Does not present: the owner presents (a window) or reads the pixels back
/// (a screenshot). Main thread only; the SDL renderer must outlive this object.
class SdlRenderer final : public engine::Renderer {
 public:
  /// How textures are sampled when stretched.
  enum class Filtering { Nearest, Linear };

  /// Draws with `renderer` (not owned).
  explicit SdlRenderer(SDL_Renderer* renderer, Filtering filtering = Filtering::Linear);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Draws over the scene: handed the frame's list after the scene's
  /// commands, it may append its own (in design points). It must only read
  /// the game, never change it.
  using Overlay = std::function<void(engine::DrawList& list)>;

  /// Clears the output to black and draws `scene`, then the overlay's
  /// commands on top.
  void render(engine::Scene& scene) override;
  /// What is drawn over every scene from now on; empty for nothing (the default).
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  /// Clears the output to black and draws `list` (in design points) onto the
  /// output, stretching `designSize` over it.
  void drawList(const engine::DrawList& list, engine::Size designSize);

  /// Whether a frame was drawn since the last call (what a window presents).
  bool takeFrameDrawn();
  /// The SDL renderer drawn with. Non-owning.
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  /// Number of SDL textures alive now (for tests and statistics).
  std::size_t uploadedTextureCount() const;
  /// Number of SDL_RenderGeometry calls the last frame made.
  std::size_t lastDrawCallCount() const { return drawCalls_; }

  /// The design size used when no render view is set.
  static constexpr engine::Size kDefaultDesignSize{960.0f, 540.0f};

 private:
  struct Uploads;
  struct Handle;

  SDL_Texture* textureFor(const engine::Texture2D& texture);

  SDL_Renderer* renderer_;
  Filtering filtering_;
  // Textures are render targets, whose pixels can be read back.
  bool canReadBack_ = false;
  std::shared_ptr<Uploads> uploads_;
  // Reused from frame to frame, so that a steady scene allocates nothing.
  engine::DrawList list_;
  engine::DrawBatches batches_;
  std::vector<SDL_Vertex> vertices_;
  std::size_t drawCalls_ = 0;
  bool frameDrawn_ = false;
  Overlay overlay_;
};

}  // namespace desktop

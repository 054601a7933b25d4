#include "app/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture2d.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"renderer"};
}  // namespace

namespace desktop {

// The SDL textures one renderer made, shared with their handles so that a
// handle dying after the renderer does not touch a destroyed SDL renderer.
struct SdlRenderer::Uploads {
  std::unordered_set<SDL_Texture*> textures;
  std::unordered_set<const void*> handles;
};

// What a Texture2D's slot holds: one SDL texture of one renderer. The
// Texture2D owns the handle, so `picture` is alive while the handle is.
struct SdlRenderer::Handle {
  std::weak_ptr<Uploads> uploads;
  SDL_Texture* texture = nullptr;
  const engine::Texture2D* picture = nullptr;

  Handle(std::weak_ptr<Uploads> owner, SDL_Texture* made, const engine::Texture2D* of)
      : uploads(std::move(owner)), texture(made), picture(of) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    // Gone with the renderer already when the renderer went first.
    if (const auto owner = uploads.lock()) {
      owner->handles.erase(this);
      if (owner->textures.erase(texture) > 0) SDL_DestroyTexture(texture);
    }
  }
};

namespace {

// The pixels of a render-target texture, as they were uploaded.
engine::Result<engine::Image> readTexture(SDL_Renderer* renderer, SDL_Texture* texture, int width,
                                          int height) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture) != 0) return engine::Error{SDL_GetError()};
  engine::Image image{width, height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                        image.pixels.data(), width * 4);
  const std::string error = read != 0 ? SDL_GetError() : "";
  SDL_SetRenderTarget(renderer, previous);
  if (read != 0) return engine::Error{error};
  return image;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Filtering filtering)
    : renderer_(renderer), filtering_(filtering), uploads_(std::make_shared<Uploads>()) {
  SDL_RendererInfo info{};
  canReadBack_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlRenderer::~SdlRenderer() {
  // Pictures that only our copies hold go back to their textures first.
  for (const void* handle : uploads_->handles)
    static_cast<const Handle*>(handle)->picture->getImage();
  for (SDL_Texture* texture : uploads_->textures) SDL_DestroyTexture(texture);
}

std::size_t SdlRenderer::uploadedTextureCount() const {
  return uploads_->textures.size();
}

bool SdlRenderer::takeFrameDrawn() {
  const bool drawn = frameDrawn_;
  frameDrawn_ = false;
  return drawn;
}

SDL_Texture* SdlRenderer::textureFor(const engine::Texture2D& texture) {
  const std::shared_ptr<void>& slot = texture.getRendererHandle();
  // A handle in the slot is ours only if we made it; another renderer's (the
  // window's and a screenshot's) is replaced.
  if (slot && uploads_->handles.contains(slot.get()) &&
      texture.getRendererHandleVersion() == texture.getVersion()) {
    return static_cast<Handle*>(slot.get())->texture;
  }

  const engine::Image& image = texture.getImage();
  // A render target can be read back, so the texture need not keep its own
  // copy of the pixels beside ours.
  SDL_Texture* made =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                        canReadBack_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                        image.width, image.height);
  if (!made) {
    engine::logErrorOnce(kLog, "sdl-texture:" + texture.getPath(),
                         "texture \"" + texture.getPath() + "\" (" + std::to_string(image.width) +
                             " x " + std::to_string(image.height) +
                             "): cannot upload: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(made, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(
      made, filtering_ == Filtering::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

  auto handle = std::make_shared<Handle>(uploads_, made, &texture);
  uploads_->textures.insert(made);
  uploads_->handles.insert(handle.get());
  // const_cast: the slot is the renderer's cache, and where the pixels are
  // held is the texture's memory, not its picture, which stays as it is.
  auto& slotOwner = const_cast<engine::Texture2D&>(texture);
  slotOwner.setRendererHandle(handle, texture.getVersion());
  if (canReadBack_) {
    slotOwner.releasePixels([uploads = std::weak_ptr<Uploads>(uploads_), renderer = renderer_, made,
                             width = image.width,
                             height = image.height]() -> engine::Result<engine::Image> {
      const auto owner = uploads.lock();
      if (!owner || !owner->textures.contains(made)) return engine::Error{"its renderer is gone"};
      return readTexture(renderer, made, width, height);
    });
  }
  return made;
}

void SdlRenderer::render(engine::Scene& scene) {
  list_.clear();
  scene.visit(list_, engine::AffineTransform::identity());
  if (overlay_) overlay_(list_);
  const engine::RenderView* view = engine::Director::getInstance()->getRenderView();
  drawList(list_, view ? view->getDesignResolutionSize() : kDefaultDesignSize);
}

void SdlRenderer::drawList(const engine::DrawList& list, engine::Size designSize) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  frameDrawn_ = true;
  drawCalls_ = 0;

  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
      outputHeight <= 0 || designSize.width <= 0.0f || designSize.height <= 0.0f) {
    return;
  }
  // Exact fit: each axis stretched on its own, y turned downwards.
  const float scaleX = static_cast<float>(outputWidth) / designSize.width;
  const float scaleY = static_cast<float>(outputHeight) / designSize.height;

  // Two output pixels: corners are rounded to whole pixels, and a batch must
  // not draw past a neighbour it was taken to miss.
  const float margin = 2.0f / std::min(scaleX, scaleY);
  batches_.build(list, margin);
  const auto commands = list.commands();
  for (const engine::DrawBatches::Batch& batch : batches_) {
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
      texture = textureFor(*batch.texture);
      if (!texture) continue;
    }
    vertices_.clear();
    for (const std::size_t index : batch.commands) {
      for (const engine::DrawVertex& v : commands[index].vertices) {
        // Corners on whole output pixels: neighbouring quads (the field's
        // tiles) then share their edges exactly at any window size, where
        // fractional corners leave a pixel column between them uncovered.
        vertices_.push_back(
            SDL_Vertex{{std::round(v.x * scaleX), std::round((designSize.height - v.y) * scaleY)},
                       {v.r, v.g, v.b, v.a},
                       {v.u, v.v}});
      }
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    ++drawCalls_;
  }
}

}  // namespace desktop

/*
 * Runs SDL's software renderer on a surface in memory and gives the result as an image or a PNG.
 * create() builds three layers in order: the surface, the SDL renderer that draws on it, and the
 * SdlRenderer that render() passes scenes to. The pixels stay between calls, so readPixels() and
 * saveLastFrame() give what the last render() left.
 */
#include "app/sdl/offscreen_renderer.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "app/sdl/frame_capture.h"
#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"renderer"};
}  // namespace

namespace desktop {

void OffscreenRenderer::SurfaceDeleter::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

void OffscreenRenderer::RendererDeleter::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
  if (!engine::imageSizeWithinLimits(width, height)) {
    engine::logError(kLog, "size " + std::to_string(width) + " x " + std::to_string(height) +
                               " is outside 1 to " + std::to_string(engine::kMaxImageSidePixels) +
                               " pixels");
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<OffscreenRenderer> self(new OffscreenRenderer);
  self->width_ = width;
  self->height_ = height;
  self->surface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  // Without a surface `sdl_` stays null, so the one test below catches either failure.
  if (self->surface_) self->sdl_.reset(SDL_CreateSoftwareRenderer(self->surface_.get()));
  if (!self->sdl_) {
    engine::logError(kLog, SDL_GetError());
    return nullptr;
  }
  // Screenshots are compared pixel by pixel: sample without blurring.
  self->renderer_ =
      std::make_unique<SdlRenderer>(self->sdl_.get(), SdlRenderer::Filtering::Nearest);
  // Alpha 255 makes the picture opaque black for a read before any render().
  SDL_SetRenderDrawColor(self->sdl_.get(), 0, 0, 0, 255);
  SDL_RenderClear(self->sdl_.get());
  return self;
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::render(engine::Scene& scene) {
  renderer_->render(scene);
}

engine::Result<engine::Image> OffscreenRenderer::readPixels() const {
  return readFrame(sdl_.get());
}

engine::Status OffscreenRenderer::screenshot(engine::Scene& scene, const std::string& file) {
  render(scene);
  return saveLastFrame(file);
}

engine::Status OffscreenRenderer::saveLastFrame(const std::string& file) const {
  auto frame = readPixels();
  if (!frame) {
    engine::logError(kLog, "screenshot \"" + file + "\": " + frame.error());
    return engine::Error{"screenshot \"" + file + "\": " + frame.error()};
  }
  // A failure to write is returned as it comes; the message and log line above are for a failed
  // read.
  return writeFramePng(std::move(frame).value(), file);
}

}  // namespace desktop

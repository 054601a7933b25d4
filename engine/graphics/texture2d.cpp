#include "engine/graphics/texture2d.h"

#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"texture"};
}  // namespace

namespace engine {

bool Texture2D::isUsable(const Image& image) {
  // Four bytes per pixel: a 2 × 3 image must hold exactly 24.
  return imageSizeWithinLimits(image.width, image.height) &&
         image.pixels.size() ==
             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

RefPtr<Texture2D> Texture2D::create(Image image) {
  if (!isUsable(image)) return nullptr;
  return RefPtr<Texture2D>(new Texture2D(std::move(image)));
}

RefPtr<Texture2D> Texture2D::createDecodedOnFirstUse(int width, int height, PixelReadBack decode) {
  if (!imageSizeWithinLimits(width, height) || !decode) return nullptr;
  return RefPtr<Texture2D>(new Texture2D(width, height, std::move(decode)));
}

bool Texture2D::updateImage(Image image) {
  if (!isUsable(image)) return false;
  width_ = image.width;
  height_ = image.height;
  image_ = std::move(image);
  readBack_ = nullptr;
  decodesFile_ = false;
  ++version_;
  return true;
}

const Image& Texture2D::getImage() const {
  if (readBack_) {
    // Taken out first: whatever happens, the texture holds its pixels again.
    const PixelReadBack readBack = std::exchange(readBack_, nullptr);
    const bool fromFile = std::exchange(decodesFile_, false);
    Result<Image> pixels = readBack();
    if (pixels && isUsable(*pixels) && pixels->width == width_ && pixels->height == height_) {
      image_ = std::move(pixels).value();
    } else if (fromFile) {
      // A decoder that fails has named the file and the fault already.
      if (pixels) {
        logError(kLog, "texture " + quotedName(path_) + ": the pixels decoded are " +
                           std::to_string(pixels->width) + " x " + std::to_string(pixels->height) +
                           ", not the " + std::to_string(width_) + " x " + std::to_string(height_) +
                           " of the file's header");
      }
      image_ = Image{};
    } else {
      logError(kLog, "texture " + quotedName(path_) + ": the renderer's copy cannot be read back" +
                         (pixels ? std::string() : ": " + pixels.error()));
      image_ = Image{};
    }
  }
  return image_;
}

void Texture2D::releasePixels(PixelReadBack readBack) {
  if (!rendererHandle_ || !readBack || rendererHandleVersion_ != version_) return;
  // Not decoded yet: the renderer cannot hold what it never saw.
  if (decodesFile_) return;
  readBack_ = std::move(readBack);
  image_ = Image{};
}

void Texture2D::setRendererHandle(std::shared_ptr<void> handle, std::uint64_t version) {
  // The old handle may be the only holder of the pixels (the picture's file
  // holds them until they are first decoded).
  if (readBack_ && !decodesFile_) getImage();
  rendererHandle_ = std::move(handle);
  rendererHandleVersion_ = version;
}

}  // namespace engine

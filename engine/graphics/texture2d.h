#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/ref.h"
#include "engine/base/size.h"
#include "engine/resources/image.h"

namespace engine {

/// A picture in memory: an RGBA8 image (straight alpha, rows top to bottom)
/// that sprites, tiles and labels draw from. One texture pixel is one point.
///
/// The engine never talks to a graphics device. A renderer uploads the pixels
/// lazily and keeps its own handle in the texture's slot (an opaque shared
/// pointer whose deleter frees the device copy), together with the version it
/// uploaded; when the pixels change, the version moves on and the renderer
/// knows to upload again. Textures are made and used on the main thread.
class Texture2D : public Ref {
 public:
  /// A texture of `image`, or null when the image is empty or its pixel
  /// buffer does not match its size.
  static RefPtr<Texture2D> create(Image image);

  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  /// Width and height in pixels.
  int getPixelsWide() const { return image_.width; }
  int getPixelsHigh() const { return image_.height; }
  /// The size in points (equal to the pixel size).
  Size getContentSize() const {
    return {static_cast<float>(image_.width), static_cast<float>(image_.height)};
  }
  /// The pixels, RGBA8, rows top to bottom.
  const Image& getImage() const { return image_; }
  /// Replaces the pixels (any size within the readers' limits); the version
  /// moves on so that a renderer uploads again. Ignored (returns false) for
  /// an image that create() would refuse.
  bool updateImage(Image image);
  /// Counts the changes of the pixels; starts at 1.
  std::uint64_t getVersion() const { return version_; }

  /// The asset name the texture was loaded from ("" when made in code).
  const std::string& getPath() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

  /// The renderer's handle for this texture (null until one is stored).
  const std::shared_ptr<void>& getRendererHandle() const { return rendererHandle_; }
  /// The texture version the stored handle was made from (0 when none).
  std::uint64_t getRendererHandleVersion() const { return rendererHandleVersion_; }
  /// Stores a renderer's handle, made from the pixels of `version`. The
  /// texture shares ownership of the handle until it is replaced or the
  /// texture dies.
  void setRendererHandle(std::shared_ptr<void> handle, std::uint64_t version) {
    rendererHandle_ = std::move(handle);
    rendererHandleVersion_ = version;
  }

 private:
  explicit Texture2D(Image image) : image_(std::move(image)) {}
  static bool isUsable(const Image& image);

  Image image_;
  std::uint64_t version_ = 1;
  std::string path_;
  std::shared_ptr<void> rendererHandle_;
  std::uint64_t rendererHandleVersion_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/ref.h"
#include "engine/base/result.h"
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
///
/// The pixels are held once: a renderer whose copy can be read back hands the
/// texture a way to do so (releasePixels), and the texture lets its own go.
/// They come back by themselves, read from the device copy, when anything
/// asks for them (getImage(): another renderer, a screenshot) and before the
/// handle is replaced; a renderer that goes away gives them back first.
///
/// A texture may also start without its pixels (createDecodedOnFirstUse):
/// its size is known, and the pixels are decoded from the picture's file
/// when something first asks for them.
class Texture2D : public Ref {
 public:
  /// A texture of `image`, or null when the image is empty or its pixel
  /// buffer does not match its size.
  static RefPtr<Texture2D> create(Image image);
  /// Makes a texture's pixels: a renderer's copy read back, or a picture
  /// decoded from its file.
  using PixelReadBack = std::function<Result<Image>()>;
  /// A texture of `width` × `height` pixels that holds none yet: `decode`
  /// makes them when they are first asked for (getImage()). Null when the
  /// size is outside the readers' limits or `decode` is empty. A decode that
  /// fails (it says why on stderr itself) or gives another size leaves the
  /// texture empty.
  static RefPtr<Texture2D> createDecodedOnFirstUse(int width, int height, PixelReadBack decode);

  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  /// Width and height in pixels.
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  /// The size in points (equal to the pixel size).
  Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// The pixels, RGBA8, rows top to bottom. Read back from the renderer's copy
  /// first when the texture let its own go (an empty image, with one line on
  /// stderr, should that fail). Valid until the texture changes.
  const Image& getImage() const;
  /// Whether the texture holds its pixels itself (false while only a
  /// renderer's copy holds them, or before they are first decoded).
  bool holdsPixels() const { return !readBack_; }
  /// Lets the texture drop its pixels: the renderer whose handle is in the
  /// slot holds a copy of the current version and `readBack` reads it. Called
  /// by that renderer right after storing its handle; ignored without one.
  void releasePixels(PixelReadBack readBack);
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
  /// texture dies. Pixels held only by the old handle are read back first.
  void setRendererHandle(std::shared_ptr<void> handle, std::uint64_t version);

 private:
  explicit Texture2D(Image image)
      : width_(image.width), height_(image.height), image_(std::move(image)) {}
  Texture2D(int width, int height, PixelReadBack decode)
      : width_(width), height_(height), readBack_(std::move(decode)), decodesFile_(true) {}
  static bool isUsable(const Image& image);

  int width_;
  int height_;
  // Empty while readBack_ is set: the renderer's copy, or the picture's
  // file (decodesFile_), holds the pixels.
  mutable Image image_;
  mutable PixelReadBack readBack_;
  mutable bool decodesFile_ = false;
  std::uint64_t version_ = 1;
  std::string path_;
  std::shared_ptr<void> rendererHandle_;
  std::uint64_t rendererHandleVersion_ = 0;
};

}  // namespace engine

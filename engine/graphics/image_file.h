#pragma once

#include <functional>
#include <string_view>

#include "engine/base/result.h"
#include "engine/resources/image.h"

namespace engine {

/// When a picture file's pixels are decoded.
enum class PixelDecoding {
  /// As the file is read: every fault of the file is found then.
  kAtLoad,
  /// When something first asks for them (a program that draws nothing
  /// most of the time): the file is read and everything but its compressed
  /// pixel data is checked at load, the rest when the pixels are decoded.
  kOnFirstUse,
};

/// A picture file read from the asset tree, with its size, and either its
/// pixels or the way to decode them later.
struct PictureFile {
  int width = 0;
  int height = 0;
  /// The pixels, when they were decoded at load.
  Image image;
  /// Set when they were not: decodes them from the file's bytes, which it
  /// holds (the file is not read again). On a fault the decoder has written
  /// one line on stderr naming the file. Any thread; may be called again.
  std::function<Result<Image>()> decodePixels;

  /// Bytes the decoded pixels take (width × height × 4).
  std::size_t pixelBytes() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
};

/// Reads the picture file `path` (an asset name) by its extension: ".png" as
/// PNG, ".pvr.ccz" as a texture archive deciphered with currentArchiveKey()
/// (the key of the moment of reading, also for a decode later). Any other
/// extension, a missing file or a broken one gives an Error; the fault has
/// then been written to stderr once (by the file access or the decoder, or
/// here for an unknown extension). Safe to call from the loader thread.
Result<PictureFile> readPictureFile(std::string_view path, PixelDecoding decoding);

/// readPictureFile with the pixels decoded at load.
Result<Image> loadImageFile(std::string_view path);

}  // namespace engine

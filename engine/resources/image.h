#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Largest width or height, in pixels, that the image readers accept.
inline constexpr int kMaxImageSidePixels = 8192;
/// Largest pixel buffer, in bytes (width × height × 4), that the image readers allocate.
inline constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;

/// A decoded picture: RGBA8 with straight (not premultiplied) alpha, rows from top to
/// bottom, no padding, so `pixels.size() == width * height * 4`. Decoders that fail
/// return an Error, never an empty image.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// The size of a picture read from its file's header, before its pixels are decoded.
struct ImageHeader {
  int width = 0;
  int height = 0;
};

/// True when the dimensions lie within the readers' limits (each side 1 to
/// kMaxImageSidePixels, at most kMaxImageBytes of pixels).
constexpr bool imageSizeWithinLimits(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSidePixels &&
         height <= kMaxImageSidePixels &&
         static_cast<std::uint64_t>(width * height) * 4 <= kMaxImageBytes;
}

}  // namespace engine

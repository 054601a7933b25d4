#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/resources/image.h"

namespace engine {

/// Decodes a PNG file of any colour type and bit depth into RGBA8 with straight alpha.
/// Limits: each side 1 to kMaxImageSidePixels, at most kMaxImageBytes of pixels; the
/// size is checked before the pixel buffer is allocated. `name` only labels errors.
/// On any fault: one line on stderr naming `name` and the fault, and an Error.
Result<Image> decodePng(std::span<const std::uint8_t> bytes, std::string_view name);

/// Checks what decodePng checks before it decodes the pixels: the signature, the
/// chunks before the pixel data, the size. The picture's size, or, on a fault, one
/// line on stderr naming `name` and an Error (the same as decodePng's). Pixel data
/// that does not decode is found only by decodePng.
Result<ImageHeader> checkPng(std::span<const std::uint8_t> bytes, std::string_view name);

/// How hard encodePng compresses.
enum class PngCompression {
  kSmall,  ///< the smallest file (the asset tree)
  kFast,   ///< quickly, somewhat larger (screenshots: a picture every frame or so)
};

/// Encodes `image` as an 8-bit RGBA PNG. Fails (with an Error, nothing logged) when
/// the image is outside the readers' limits or its pixel buffer has the wrong size.
Result<std::vector<std::uint8_t>> encodePng(const Image& image,
                                            PngCompression compression = PngCompression::kSmall);

}  // namespace engine

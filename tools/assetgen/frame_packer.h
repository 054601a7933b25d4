#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/image.h"

namespace assetgen {

/// One named picture with its transparent margins cut away. The kept rectangle is
/// widened by a pixel where needed so that the margins it leaves are even on each
/// axis: the offset of its centre from the source's centre is then whole.
struct TrimmedFrame {
  std::string name;
  int sourceWidth = 0;
  int sourceHeight = 0;
  int trimX = 0;         ///< left edge of the kept rectangle in the source, pixels
  int trimY = 0;         ///< top edge of the kept rectangle in the source, pixels
  engine::Image pixels;  ///< the kept rectangle

  /// Offset of the kept rectangle's centre from the source's centre, pixels, y up.
  int offsetX() const { return (2 * trimX + pixels.width - sourceWidth) / 2; }
  int offsetY() const { return (sourceHeight - 2 * trimY - pixels.height) / 2; }
};

/// Trims `source` to its visible pixels (alpha above 2 of 255; fainter ones beyond them
/// are cut away). A source with nothing visible keeps a rectangle of 1 or 2 pixels at
/// its centre.
TrimmedFrame trimFrame(std::string name, const engine::Image& source);

/// Where a frame landed on the page.
struct PackedFrame {
  std::string name;
  int x = 0;  ///< top left of its rectangle on the page, pixels
  int y = 0;
  int width = 0;  ///< the trimmed picture's upright size, pixels
  int height = 0;
  /// Stored a quarter turn clockwise, as sprite sheets mean it: the rectangle covers
  /// height × width pixels of the page, the upright picture's lower left corner at its
  /// top left.
  bool rotated = false;
  int sourceWidth = 0;
  int sourceHeight = 0;
  int trimX = 0;
  int trimY = 0;
  int offsetX = 0;  ///< as TrimmedFrame::offsetX
  int offsetY = 0;
};

/// An atlas page with the frames on it, in the order they were given.
struct PackedSheet {
  engine::Image page;
  std::vector<PackedFrame> frames;
  int uniqueRects = 0;          ///< rectangles actually drawn; identical frames share one
  std::int64_t usedPixels = 0;  ///< pixels those rectangles cover
};

/// Packs the frames onto one page of at most `maxSide` × `maxSide` pixels, leaving
/// `padding` transparent pixels between rectangles. Frames with identical pixels share
/// one rectangle. Looks for the smallest page (see packRects), turning pictures a
/// quarter turn where that helps when `allowRotation`. Null when the frames do not fit.
std::optional<PackedSheet> packFrames(const std::vector<TrimmedFrame>& frames, int maxSide = 4096,
                                      int padding = 2, bool allowRotation = true);

/// The upright pixels of one packed frame, cut from its page (turned back when the
/// frame is stored rotated).
engine::Image cropFrame(const engine::Image& page, const PackedFrame& frame);

}  // namespace assetgen

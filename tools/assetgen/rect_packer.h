#pragma once

#include <optional>
#include <vector>

namespace assetgen {

/// A rectangle to place, pixels.
struct RectSize {
  int width = 0;
  int height = 0;
};

/// Where a rectangle went: its top left corner on the page (y down) and whether it lies
/// turned a quarter turn, covering height × width pixels.
struct RectPlace {
  int x = 0;
  int y = 0;
  bool rotated = false;
};

/// The rectangles on one page, in the order they were given.
struct RectLayout {
  int width = 0;  ///< extent of the placed rectangles, pixels
  int height = 0;
  std::vector<RectPlace> places;
};

/// Places every rectangle on one page of at most `maxSide` × `maxSide` pixels without
/// overlaps, looking for the smallest page: maximal free rectangles filled bottom-left
/// first, over a range of page widths and several orders of the rectangles, turning a
/// rectangle a quarter turn where that fits better when `allowRotation`. Of pages within
/// 3% of the smallest area, one no larger than 2048 on a side is preferred. The same
/// input always gives the same layout. Null when they do not fit.
std::optional<RectLayout> packRects(const std::vector<RectSize>& sizes, int maxSide,
                                    bool allowRotation);

}  // namespace assetgen

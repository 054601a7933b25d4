#pragma once

#include <initializer_list>
#include <vector>

#include "engine/resources/image.h"

namespace assetgen {

/// An animation drawn as a few distinct pictures, each held for one or more frames:
/// frames that show the same picture come out pixel-identical and share one rectangle
/// in the atlas, and each picture is drawn only once.
struct HeldAnimation {
  std::vector<engine::Image> pictures;
  std::vector<int> frames;  ///< per frame, the index of the picture it shows

  /// Adds a picture and returns its index.
  int add(engine::Image picture) {
    pictures.push_back(std::move(picture));
    return static_cast<int>(pictures.size()) - 1;
  }
};

/// Spreads `frameCount` frames over consecutive segments in proportion to `shares`:
/// frame i gets the index of the segment its middle falls in (the later one when it
/// falls on a boundary), so every segment with a share of at least one frame shows up.
std::vector<int> holdPattern(int frameCount, std::initializer_list<double> shares);

}  // namespace assetgen

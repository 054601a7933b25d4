#pragma once

#include <vector>

#include "engine/resources/image.h"
#include "tools/assetgen/figures.h"

namespace assetgen {

/// The title picture, 960 × 540: a meadow under a morning sky, the three heroes, and
/// the game's name. The start button is a widget of the title layout, drawn over the
/// free space in the lower middle.
engine::Image paintCover(const std::vector<FigureSpec>& figures);

}  // namespace assetgen

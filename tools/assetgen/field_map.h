#pragma once

#include <string>

#include "engine/resources/image.h"

namespace assetgen {

/// Builds the tile map from its design (one character per tile, see the design file's
/// header) and writes "map/map01.tmx" and its tileset picture under `root`. False with
/// a line on stderr when the design is malformed or a file cannot be written.
/// When `preview` is given it receives the whole field as the game shows it, and
/// `tileset` the tileset's picture.
bool buildFieldMap(const std::string& design, const std::string& designName,
                   const std::string& root, engine::Image* preview = nullptr,
                   engine::Image* tileset = nullptr);

}  // namespace assetgen

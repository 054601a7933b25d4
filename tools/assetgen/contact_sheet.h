#pragma once

#include <string>
#include <vector>

#include "engine/resources/image.h"
#include "tools/assetgen/frame_packer.h"

namespace assetgen {

/// A strip for the contact sheet: the atlas's name and size over a sample of its frames,
/// actor frames stretched 4/3 upwards as the game draws them.
engine::Image contactStrip(const std::string& title, const PackedSheet& sheet, bool actorFrames);

/// A strip showing a whole picture scaled to `height` (fonts, the tileset).
engine::Image pictureStrip(const std::string& title, const engine::Image& picture, int height);

/// Several pictures side by side, each scaled to `height` with its title above.
engine::Image pictureRow(const std::vector<std::string>& titles,
                         const std::vector<engine::Image>& pictures, int height);

/// The strips one below the other on a dark background.
engine::Image stackStrips(const std::vector<engine::Image>& strips);

}  // namespace assetgen

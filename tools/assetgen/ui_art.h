#pragma once

#include <optional>
#include <string>

#include "engine/resources/image.h"

namespace assetgen {

/// The pictures of the battle interface, the panels and the title's buttons, by frame
/// name ("gongji001.png", "xuetiao01.png", "fangxiang001.png", "yinyue1.png",
/// "jinru1.png", "panel_large.png", …). Null for a name it does not draw.
std::optional<engine::Image> paintUiFrame(const std::string& name);

}  // namespace assetgen

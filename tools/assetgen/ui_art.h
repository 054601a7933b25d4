#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/resources/image.h"

namespace assetgen {

/// The pictures of the battle interface, the panels and the title's buttons, by frame
/// name ("gongji001.png", "xuetiao01.png", "fangxiang001.png", "yinyue1.png",
/// "jinru1.png", "panel_large.png", …). Null for a name it does not draw.
std::optional<engine::Image> paintUiFrame(const std::string& name);

/// The map panel's preview of one map ("map_thumb1.png" …, 200 × 120): the one
/// field every map is played on, with that map's own foes (their pictures,
/// left to right) standing on it.
engine::Image paintMapThumb(const std::vector<engine::Image>& foes);

}  // namespace assetgen

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/resources/image.h"

namespace assetgen {

/// Single pictures of bullets and signs: "hero2_zidan1_1.png" … "hero2_zidan5_1.png",
/// "hero2_guang1_1.png", "x01.png", and the loading spinner "jiazai01.png" … "jiazai06.png".
/// Null for a name it does not draw.
std::optional<engine::Image> paintEffectFrame(const std::string& name);

/// Frames of the animations "yinbi", "jinbi" (spinning coins) and "hero2_guang2" (a
/// landing burst of light). Empty for a name it does not draw.
std::vector<engine::Image> paintEffectAnimation(const std::string& name, int frameCount);

}  // namespace assetgen

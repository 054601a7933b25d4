#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

/// Every sound effect of the game with its asset name ("music/sound/button.wav", …,
/// "music/sound/gold.mp3"); the extension says how it is stored.
std::vector<std::pair<std::string, Sound>> makeSoundEffects();

/// The looping tune of the title and the battle, about 24 seconds.
Sound makeMusic();

}  // namespace assetgen

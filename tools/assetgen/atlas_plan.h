#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/figures.h"
#include "tools/assetgen/frame_packer.h"

namespace assetgen {

/// What one atlas holds, as the atlas descriptions say.
struct AtlasPlan {
  std::string name;   ///< base path, "npc/npc1"
  std::string actor;  ///< the figure its facing animations show; "" for none
  /// Actions drawn in the five facings ("pao" → "npc1_pao1" … "npc1_pao5"), with frame counts.
  std::vector<std::pair<std::string, int>> facing;
  /// Animations without facings ("hero1_ji1", "yinbi"), with frame counts.
  std::vector<std::pair<std::string, int>> animations;
  /// Single frames by name.
  std::vector<std::string> frames;
};

/// Reads the atlas descriptions (a JSON document with an "atlases" array). False with a
/// line on stderr naming `name` on a fault.
bool readAtlasPlans(const std::string& json, const std::string& name, std::vector<AtlasPlan>& out);

/// Draws every frame `plan` names. False, with `error` saying which name has no
/// painter or which figure is missing, when it cannot.
bool renderAtlasFrames(const AtlasPlan& plan, const std::vector<FigureSpec>& figures,
                       std::vector<TrimmedFrame>& frames, std::string& error);

}  // namespace assetgen

#pragma once

#include <map>
#include <string>

#include "engine/resources/image.h"
#include "engine/resources/layout_reader.h"

namespace assetgen {

/// Pictures a layout preview can draw: frames by name and image files by asset name.
struct PreviewPictures {
  std::map<std::string, engine::Image> frames;
  std::map<std::string, engine::Image> files;
};

/// The layout drawn at its design size over a dark backdrop, as the game would show
/// it (frames and character maps from `pictures`; a missing picture shows as a red box).
/// `backdrop`, when not empty, is a frame drawn centred beneath (the title's cover).
engine::Image previewLayout(const engine::LayoutData& layout, const PreviewPictures& pictures,
                            const std::string& backdrop = "");

}  // namespace assetgen

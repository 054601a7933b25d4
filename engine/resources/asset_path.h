#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

/// The folder part of an asset name with its trailing "/" ("map/" of
/// "map/map01.tmx"), or "" for a name without one.
std::string assetFolderOf(std::string_view assetName);

/// The asset name that `relative`, written in a file of the asset folder
/// `folder` (as assetFolderOf gives it), stands for: "." components dropped,
/// each ".." taking back one folder ("map/" and "../tiles/ground.tsx" give
/// "tiles/ground.tsx"). An absolute name, an empty one, one with a NUL or a
/// backslash, one whose ".." climbs out of the asset tree, or one that comes
/// out longer than kMaxAssetNameBytes is refused, so that what a file names
/// never reaches outside the tree and the file access takes every name given.
/// The error quotes the name (quotedName).
Result<std::string> resolveAssetName(std::string_view folder, std::string_view relative);

}  // namespace engine

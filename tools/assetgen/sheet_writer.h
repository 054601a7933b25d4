#pragma once

#include <string>
#include <string_view>

#include "tools/assetgen/frame_packer.h"

namespace assetgen {

/// The frame list of `sheet` as an XML property list in the frames-dictionary layout
/// of sprite packers, format 2; `textureFileName` is the archive's name relative to
/// the list's folder.
std::string sheetPlist(const PackedSheet& sheet, std::string_view textureFileName);

/// Writes `base`.pvr.ccz (enciphered with the configured key) and `base`.plist under
/// `root`. False when a file cannot be written.
bool writeAtlas(const std::string& root, std::string_view base, const PackedSheet& sheet);

}  // namespace assetgen

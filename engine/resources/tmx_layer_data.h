#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/result.h"

namespace engine {

/// Decodes the <data> element of a tile layer into exactly `count` global tile ids,
/// whatever its encoding (CSV, base64 with zlib, gzip or no compression, or <tile>
/// elements). `count` is bounded by the caller. Error texts do not name the file.
Result<std::vector<std::uint32_t>> decodeTmxLayerData(const tinyxml2::XMLElement& data,
                                                      std::size_t count);

}  // namespace engine

#pragma once

#include <cstddef>

namespace engine {

/// Longest asset name, in bytes. The resolver never gives a longer one and the
/// file access refuses one, so a name that a file builds up (a tileset of a
/// map, a texture of a frame list) is held to the same limit wherever it goes.
inline constexpr std::size_t kMaxAssetNameBytes = 4096;

}  // namespace engine

#pragma once

#include <string_view>

#include "engine/base/result.h"
#include "engine/resources/image.h"

namespace engine {

/// Reads and decodes the picture file `path` (an asset name) by its
/// extension: ".png" as PNG, ".pvr.ccz" as a texture archive deciphered with
/// currentArchiveKey(). Any other extension, a missing file or a broken one
/// gives an Error; the fault has then been written to stderr once (by the
/// file access or the decoder, or here for an unknown extension). Safe to
/// call from the loader thread.
Result<Image> loadImageFile(std::string_view path);

}  // namespace engine

#include "engine/graphics/image_file.h"

#include <string>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/archive_key.h"
#include "engine/resources/png_codec.h"
#include "engine/resources/texture_archive.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"texture"};
}  // namespace

namespace engine {

Result<Image> loadImageFile(std::string_view path) {
  const bool png = path.ends_with(".png");
  const bool archive = path.ends_with(".pvr.ccz");
  if (!png && !archive) {
    std::string what(path.substr(0, 200));
    what += ": unknown picture format (expected .png or .pvr.ccz)";
    logErrorOnce(kLog, what, what);
    return Error{"texture: " + what};
  }
  // The file access reports a missing or unreadable file itself, and the
  // decoders report what is wrong inside one, so nothing is logged again here.
  auto bytes = FileUtils::getInstance().getDataFromFile(path);
  if (!bytes) return Error{bytes.error()};
  if (png) return decodePng(*bytes, path);
  return decodeTextureArchive(*bytes, currentArchiveKey(), path);
}

}  // namespace engine

#include "engine/graphics/image_file.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/archive_key.h"
#include "engine/resources/png_codec.h"
#include "engine/resources/texture_archive.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"texture"};
}  // namespace

namespace engine {

namespace {

// The file's pixels, decoded from its bytes.
Result<Image> decodeBytes(std::span<const std::uint8_t> bytes, bool png,
                          const std::optional<ArchiveKey>& key, std::string_view path) {
  if (png) return decodePng(bytes, path);
  return decodeTextureArchive(bytes, key, path);
}

}  // namespace

Result<PictureFile> readPictureFile(std::string_view path, PixelDecoding decoding) {
  const bool png = path.ends_with(".png");
  const bool archive = path.ends_with(".pvr.ccz");
  if (!png && !archive) {
    const std::string what = printableText(path, kShownNameBytes) +
                             ": unknown picture format (expected .png or .pvr.ccz)";
    logErrorOnce(kLog, what, what);
    return Error{"texture: " + what};
  }
  // The file access reports a missing or unreadable file itself, and the
  // decoders report what is wrong inside one, so nothing is logged again here.
  auto bytes = FileUtils::getInstance().getDataFromFile(path);
  if (!bytes) return Error{bytes.error()};
  const std::optional<ArchiveKey> key = png ? std::nullopt : currentArchiveKey();
  if (decoding == PixelDecoding::kAtLoad) {
    Result<Image> image = decodeBytes(*bytes, png, key, path);
    if (!image) return Error{image.error()};
    PictureFile picture{image->width, image->height, std::move(image).value(), nullptr};
    return picture;
  }
  const Result<ImageHeader> header =
      png ? checkPng(*bytes, path) : checkTextureArchive(*bytes, key, path);
  if (!header) return Error{header.error()};
  // Shared: the decoder is a std::function, which copies.
  auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).value());
  auto decode = [kept, png, key, name = std::string(path)]() {
    return decodeBytes(*kept, png, key, name);
  };
  return PictureFile{header->width, header->height, Image{}, std::move(decode)};
}

Result<Image> loadImageFile(std::string_view path) {
  Result<PictureFile> picture = readPictureFile(path, PixelDecoding::kAtLoad);
  if (!picture) return Error{picture.error()};
  return std::move(picture->image);
}

}  // namespace engine

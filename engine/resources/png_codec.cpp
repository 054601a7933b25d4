#include "engine/resources/png_codec.h"

#include <png.h>

#if GAME_HAVE_LIBDEFLATE
#include <libdeflate.h>

#include <memory>
#endif

#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"png"};
}  // namespace

namespace engine {

namespace {

bool isOpaque(const Image& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

#if GAME_HAVE_LIBDEFLATE
struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void appendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                 std::size_t size) {
  appendBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  appendBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// The fast PNG: every row filtered by its left neighbour ("Sub", cheap and
// a good fit for drawn pictures) and deflated in one call at libdeflate's
// fastest level, some three times quicker than libpng's fastest setting.
// `channels` is 3 (RGB) or 4 (RGBA); the image is within the readers' limits.
Result<std::vector<std::uint8_t>> encodeFastPng(const std::uint8_t* pixels, int width, int height,
                                                int channels) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  const auto rows = static_cast<std::size_t>(height);
  constexpr std::uint8_t kFilterSub = 1;
  std::vector<std::uint8_t> filtered((rowBytes + 1) * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = pixels + y * rowBytes;
    std::uint8_t* to = filtered.data() + y * (rowBytes + 1);
    to[0] = kFilterSub;
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const std::uint8_t left = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      to[x + 1] = static_cast<std::uint8_t>(row[x] - left);
    }
  }
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(1));
  if (!compressor) return Error{"PNG encoding: out of memory"};
  std::vector<std::uint8_t> stream(
      libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
  const std::size_t streamBytes = libdeflate_zlib_compress(
      compressor.get(), filtered.data(), filtered.size(), stream.data(), stream.size());
  if (streamBytes == 0) return Error{"PNG encoding: the compressed rows do not fit their bound"};

  constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr std::uint8_t kColourRgb = 2;
  constexpr std::uint8_t kColourRgba = 6;
  std::vector<std::uint8_t> header;
  appendBigEndian(header, static_cast<std::uint32_t>(width));
  appendBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel; deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, channels == 3 ? kColourRgb : kColourRgba, 0, 0, 0});
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  out.reserve(out.size() + streamBytes + 64);
  appendChunk(out, "IHDR", header.data(), header.size());
  appendChunk(out, "IDAT", stream.data(), streamBytes);
  appendChunk(out, "IEND", nullptr, 0);
  return out;
}
#endif

// The RGB bytes of an RGBA image.
std::vector<std::uint8_t> withoutAlpha(const Image& image) {
  std::vector<std::uint8_t> rgb(image.pixels.size() / 4 * 3);
  for (std::size_t from = 0, to = 0; from < image.pixels.size(); from += 4, to += 3) {
    rgb[to] = image.pixels[from];
    rgb[to + 1] = image.pixels[from + 1];
    rgb[to + 2] = image.pixels[from + 2];
  }
  return rgb;
}

// The simplified API keeps libpng's state behind `opaque`; free it however we leave.
struct PngImageGuard {
  png_image* image;
  ~PngImageGuard() { png_image_free(image); }
};

Error fail(std::string_view name, const std::string& fault) {
  std::string message = printableText(name, kShownNameBytes) + ": " + fault;
  logError(kLog, message);
  return Error{std::move(message)};
}

// Reads the signature and the chunks before the pixel data into `png`, and
// checks the size; nullopt when the pixels may be read.
std::optional<Error> beginPng(png_image& png, std::span<const std::uint8_t> bytes,
                              std::string_view name) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return fail(name, "not a PNG file (bad signature)");
  }
  png.version = PNG_IMAGE_VERSION;
  // The simplified API keeps libpng's longjmp inside libpng and reports through
  // `message`; only the header is read here.
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    return fail(name, "PNG header: " + printableText(png.message));
  }
  if (!imageSizeWithinLimits(png.width, png.height)) {
    return fail(name, "PNG size " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                          " is outside 1..8192 or above 64 MiB");
  }
  return std::nullopt;
}

}  // namespace

Result<ImageHeader> checkPng(std::span<const std::uint8_t> bytes, std::string_view name) {
  png_image png{};
  PngImageGuard guard{&png};
  if (std::optional<Error> refused = beginPng(png, bytes, name)) return *refused;
  return ImageHeader{static_cast<int>(png.width), static_cast<int>(png.height)};
}

Result<Image> decodePng(std::span<const std::uint8_t> bytes, std::string_view name) {
  png_image png{};
  PngImageGuard guard{&png};
  if (std::optional<Error> refused = beginPng(png, bytes, name)) return *refused;
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(std::size_t{png.width} * png.height * 4);  // 8-bit RGBA, no row padding
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    return fail(name, "PNG data: " + printableText(png.message));
  }
  return image;
}

Result<std::vector<std::uint8_t>> encodePng(const Image& image, PngCompression compression) {
  if (!imageSizeWithinLimits(image.width, image.height) ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return Error{"cannot encode an image of " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " with " + std::to_string(image.pixels.size()) +
                 " bytes of pixels as PNG"};
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const std::uint8_t* pixels = image.pixels.data();
  std::vector<std::uint8_t> opaque;
  if (compression == PngCompression::kFast) {
    png.flags |= PNG_IMAGE_FLAG_FAST;
    // A picture of the screen is opaque: without its alpha channel there is
    // a quarter less to compress, and it decodes to the same pixels.
    if (isOpaque(image)) {
      opaque = withoutAlpha(image);
      pixels = opaque.data();
      png.format = PNG_FORMAT_RGB;
    }
#if GAME_HAVE_LIBDEFLATE
    return encodeFastPng(pixels, image.width, image.height, opaque.empty() ? 4 : 3);
#endif
  }
  PngImageGuard guard{&png};
  // One pass into a buffer of the largest size a PNG of this image can have:
  // asking libpng for the size first would compress the whole image twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<std::uint8_t> out(size);
  if (png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr) == 0) {
    return Error{std::string("PNG encoding: ") + png.message};
  }
  out.resize(size);
  return out;
}

}  // namespace engine

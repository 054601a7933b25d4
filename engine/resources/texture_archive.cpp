/*
 * Turns RGBA images into texture archives and back: a fixed header, then a zlib stream that may be
 * enciphered. Writing validates the image, compresses it, enciphers the result and puts the header
 * in front; reading takes those steps in reverse. decodeTextureArchive starts with
 * checkTextureArchive and relies on it for the header's length, the sizes and the presence of a
 * key. One keystream routine serves both directions, since XOR undoes itself.
 */
#include "engine/resources/texture_archive.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"
#include "engine/resources/zlib_stream.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"archive"};
}  // namespace

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'P', 'B', 'T', 'X'};
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kFlagEnciphered = 1;
constexpr std::uint32_t kFormatRgba8888 = 1;

// Right shifts carry high bits down and the multiplications carry low bits up, in wrapping
// unsigned arithmetic. The constants are part of the file format: with any of them changed,
// archives enciphered earlier no longer decipher.
constexpr std::uint32_t mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Does no bounds check, so the caller must know that at + 4 lies within the bytes. Each byte is
// widened before its shift; a plain byte would become a signed int, and << 24 could reach its sign
// bit. Bytes 00 01 00 00 give 256.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void putU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Logs the fault and returns the same text as the Error, so a caller that passes this Error on
// must not log it again.
Error fail(std::string_view name, const std::string& fault) {
  std::string message = printableText(name, kShownNameBytes) + ": " + fault;
  logError(kLog, message);
  return Error{std::move(message)};
}

}  // namespace

// Word n depends only on n and the key, so any prefix of the payload can be deciphered alone if it
// starts at the payload's first byte. For 22 bytes there are 5 whole words: the first loop takes
// words 0 to 3, the second takes word 4 with key word 0, and bytes 20 and 21 use the low half of
// word 5 with key word 1.
void applyArchiveKeystream(std::span<std::uint8_t> bytes, const ArchiveKey& key) {
  // A word at a time, four words a round, one for each word of the key: the
  // compiler keeps the four lanes side by side.
  const auto xorWord = [](std::uint8_t* at, std::uint32_t word) {
    for (int b = 0; b < 4; ++b) at[b] ^= static_cast<std::uint8_t>(word >> (8 * b));
  };
  const std::size_t words = bytes.size() / 4;
  std::uint8_t* at = bytes.data();
  std::uint32_t n = 0;
  for (; n + 4 <= words; n += 4, at += 16) {
    for (std::uint32_t lane = 0; lane < 4; ++lane)
      xorWord(at + 4 * lane, mix32(key.words[lane] + (n + lane) * 0x9E3779B9u));
  }
  for (; n < words; ++n, at += 4) xorWord(at, mix32(key.words[n % 4] + n * 0x9E3779B9u));
  const std::uint32_t last = mix32(key.words[n % 4] + n * 0x9E3779B9u);
  for (std::size_t i = 0; i < bytes.size() % 4; ++i)
    at[i] ^= static_cast<std::uint8_t>(last >> (8 * i));
}

Result<ImageHeader> checkTextureArchive(std::span<const std::uint8_t> bytes,
                                        const std::optional<ArchiveKey>& key,
                                        std::string_view name) {
  // This must come first: the fixed-offset reads below and the subtraction of the header size both
  // need at least 28 bytes.
  if (bytes.size() < kTextureArchiveHeaderBytes) {
    return fail(name, "texture archive truncated: " + std::to_string(bytes.size()) +
                          " bytes, the header alone takes 28");
  }
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return fail(name, "not a texture archive (bad magic)");
  }
  const std::uint16_t version = readU16(bytes, 4);
  if (version != kVersion) {
    return fail(name, "texture archive version " + std::to_string(version) + " is not supported");
  }
  const std::uint16_t flags = readU16(bytes, 6);
  // Any bit other than bit 0 is refused, so a flag this reader does not know is never silently
  // ignored.
  if ((flags & ~kFlagEnciphered) != 0) {
    return fail(name, "texture archive has unknown flags " + std::to_string(flags));
  }
  const std::uint32_t width = readU32(bytes, 8);
  const std::uint32_t height = readU32(bytes, 12);
  const std::uint32_t format = readU32(bytes, 16);
  const std::uint32_t rawSize = readU32(bytes, 20);
  const std::uint32_t payloadSize = readU32(bytes, 24);
  if (format != kFormatRgba8888) {
    return fail(name, "texture archive pixel format " + std::to_string(format) +
                          " is not supported (only 1, RGBA8888)");
  }
  if (!imageSizeWithinLimits(width, height)) {
    return fail(name, "texture archive size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is outside 1..8192 or above 64 MiB");
  }
  // The product is taken in 64 bits so that it cannot wrap and match by accident. A 256 x 128
  // picture must state 131072.
  if (rawSize != std::uint64_t{width} * height * 4) {
    return fail(name, "texture archive raw size " + std::to_string(rawSize) + " is not " +
                          std::to_string(width) + " x " + std::to_string(height) + " x 4");
  }
  if (payloadSize != bytes.size() - kTextureArchiveHeaderBytes) {
    return fail(name, "texture archive payload size " + std::to_string(payloadSize) +
                          " does not match the " +
                          std::to_string(bytes.size() - kTextureArchiveHeaderBytes) +
                          " bytes after the header");
  }
  const bool enciphered = (flags & kFlagEnciphered) != 0;
  // decodeTextureArchive dereferences the key without a test of its own because of this refusal.
  if (enciphered && !key) return fail(name, "texture archive is enciphered and no key is set");
  const auto payload = bytes.subspan(kTextureArchiveHeaderBytes);
  std::optional<Error> refused = refusedBeforeInflating(payload.size(), rawSize);
  if (!refused) {
    // The stream's header and first block: a wrong key is refused here.
    constexpr std::size_t kStartBytes = 64;
    // The keystream works in place and the input is read-only, so a small copy is deciphered
    // instead of the whole payload. It starts at keystream word 0, just as the full pass does, and
    // a payload under 64 bytes is copied whole.
    std::array<std::uint8_t, kStartBytes> start{};
    const std::size_t startBytes = std::min(payload.size(), kStartBytes);
    std::copy_n(payload.begin(), startBytes, start.begin());
    const auto started = std::span(start).first(startBytes);
    if (enciphered) applyArchiveKeystream(started, *key);
    refused = refusedAtStart(started, startBytes, StreamWrapper::kZlib);
  }
  if (refused) {
    // The format holds no check value for the key, so a wrong key and a damaged stream look alike;
    // the hint is added only where a key was used.
    return fail(
        name, "texture archive payload: " + refused->message + (enciphered ? " (wrong key?)" : ""));
  }
  return ImageHeader{static_cast<int>(width), static_cast<int>(height)};
}

Result<Image> decodeTextureArchive(std::span<const std::uint8_t> bytes,
                                   const std::optional<ArchiveKey>& key, std::string_view name) {
  const Result<ImageHeader> header = checkTextureArchive(bytes, key, name);
  // The check has already logged this fault, so it is passed on without fail().
  if (!header) return Error{header.error()};
  const std::size_t rawSize = static_cast<std::size_t>(header->width) * header->height * 4;
  const bool enciphered = (readU16(bytes, 6) & kFlagEnciphered) != 0;
  auto payload = bytes.subspan(kTextureArchiveHeaderBytes);
  // Declared outside the branch because payload becomes a view of it and is still read by the
  // inflating below.
  std::vector<std::uint8_t> deciphered;
  if (enciphered) {
    deciphered.assign(payload.begin(), payload.end());
    applyArchiveKeystream(deciphered, *key);
    payload = deciphered;
  }
  auto pixels = inflateExactly(payload, rawSize, StreamWrapper::kZlib);
  if (!pixels) {
    return fail(name,
                "texture archive payload: " + pixels.error() + (enciphered ? " (wrong key?)" : ""));
  }
  return Image{header->width, header->height, std::move(pixels).value()};
}

std::vector<std::uint8_t> encodeTextureArchive(const Image& image,
                                               const std::optional<ArchiveKey>& key) {
  if (!imageSizeWithinLimits(image.width, image.height) ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    logError(kLog, "cannot write an image of " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " with " +
                       std::to_string(image.pixels.size()) + " bytes of pixels");
    return {};
  }
  std::vector<std::uint8_t> payload = deflateZlib(image.pixels);
  // A valid zlib stream has at least a header, so an empty result can only mean failure.
  if (payload.empty()) {
    logError(kLog, "compression failed");
    return {};
  }
  // Enciphering follows compression, because keystream output hardly compresses and the reader
  // deciphers before it inflates.
  if (key) applyArchiveKeystream(payload, *key);

  std::array<std::uint8_t, kTextureArchiveHeaderBytes> header{};
  std::copy(kMagic.begin(), kMagic.end(), header.begin());
  putU16(header, 4, kVersion);
  putU16(header, 6, key ? kFlagEnciphered : 0);
  putU32(header, 8, static_cast<std::uint32_t>(image.width));
  putU32(header, 12, static_cast<std::uint32_t>(image.height));
  putU32(header, 16, kFormatRgba8888);
  putU32(header, 20, static_cast<std::uint32_t>(image.pixels.size()));
  // The size must be taken before the header is inserted, as it counts only the bytes after the
  // header.
  putU32(header, 24, static_cast<std::uint32_t>(payload.size()));
  payload.insert(payload.begin(), header.begin(), header.end());
  return payload;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/resources/archive_key.h"
#include "engine/resources/image.h"

// The texture archive (".pvr.ccz"): one RGBA image, compressed and optionally enciphered.
//
// All integers are little-endian.
//
//   offset size field         value
//   0      4    magic         the bytes "PBTX"
//   4      2    version       1
//   6      2    flags         bit 0: the payload is enciphered; other bits 0
//   8      4    width         pixels, 1 to 8192
//   12     4    height        pixels, 1 to 8192
//   16     4    pixel format  1 = RGBA8888, straight (not premultiplied) alpha
//   20     4    raw size      width × height × 4, at most 64 MiB
//   24     4    payload size  bytes that follow the header; equals file size − 28
//   28     …    payload       a zlib stream (RFC 1950) of exactly raw size bytes,
//                             rows top to bottom
//
// Enciphering is applied to the payload after compression: byte i of the payload is
// XORed with byte (i mod 4) of keystream word ⌊i / 4⌋, taken little-endian. Keystream
// word n is mix32(k[n mod 4] + n × 0x9E3779B9) in 32-bit wrap-around arithmetic, with
//
//   mix32(x): x ^= x >> 16; x *= 0x7FEB352D; x ^= x >> 15; x *= 0x846CA68B; x ^= x >> 16
//
// A reader checks the whole header before it allocates anything, then inflates into a
// buffer of exactly raw size bytes and fails unless the stream ends exactly there and
// fills the payload. A wrong key shows as a broken zlib stream.

namespace engine {

/// Size of the archive header, in bytes.
inline constexpr std::size_t kTextureArchiveHeaderBytes = 28;

/// Checks everything about a texture archive that can be told without inflating its
/// payload: the header, the sizes, the key an enciphered one needs, and the first bytes
/// of the compressed stream (where a wrong key shows). The picture's size,
/// or, on a fault, one line on stderr naming `name` and an Error with the same text (as
/// decodeTextureArchive would give). A payload broken further on is found only by
/// decodeTextureArchive.
Result<ImageHeader> checkTextureArchive(std::span<const std::uint8_t> bytes,
                                        const std::optional<ArchiveKey>& key,
                                        std::string_view name);

/// Reads a texture archive. `key` deciphers an enciphered payload; an enciphered
/// archive without a key is an error, a key given for a plain archive is not used.
/// `name` (the asset name) only labels error messages. On any fault: one line on
/// stderr naming `name` and the fault, and an Error with the same text.
Result<Image> decodeTextureArchive(std::span<const std::uint8_t> bytes,
                                   const std::optional<ArchiveKey>& key, std::string_view name);

/// Writes `image` as a texture archive, enciphered when `key` is given. The image must
/// be within the readers' limits with `pixels.size() == width * height * 4`; otherwise
/// the fault goes to stderr and the result is empty.
std::vector<std::uint8_t> encodeTextureArchive(const Image& image,
                                               const std::optional<ArchiveKey>& key);

/// Applies the archive keystream to `bytes` in place; applying it twice restores them.
void applyArchiveKeystream(std::span<std::uint8_t> bytes, const ArchiveKey& key);

}  // namespace engine

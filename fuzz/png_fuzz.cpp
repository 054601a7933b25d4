// Feeds arbitrary bytes to the PNG decoder; it must fail cleanly or return a
// consistent image.
//
// A mutated chunk almost never keeps a matching CRC, and a decoder that checks
// it would reject nearly every input at the first chunk. So the target fixes
// up the CRC of every whole chunk before decoding: the mutations reach the
// chunk parsers, the inflater and the filters behind the checksum.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/resources/png_codec.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kSignatureBytes = 8;

std::uint32_t readBigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void writeBigEndian(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 24);
  p[1] = static_cast<std::uint8_t>(value >> 16);
  p[2] = static_cast<std::uint8_t>(value >> 8);
  p[3] = static_cast<std::uint8_t>(value);
}

// Each chunk is length (4), type (4), data (length), CRC of type and data (4).
void fixChunkCrcs(std::vector<std::uint8_t>& png) {
  std::size_t at = kSignatureBytes;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = readBigEndian(&png[at]);
    if (length > png.size() - at - 12) return;  // a cut chunk: left as it is
    const std::uint8_t* typeAndData = &png[at + 4];
    const auto crc = ::crc32(0L, typeAndData, static_cast<uInt>(length + 4));
    writeBigEndian(&png[at + 8 + length], static_cast<std::uint32_t>(crc));
    at += 12 + std::size_t{length};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(data, data + size);
  fixChunkCrcs(png);
  auto image = engine::decodePng(png, "fuzz.png");
  if (!image) abortUnlessFitForATerminal(image.error());
  if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
    std::abort();
  }
  return 0;
}

/*
 * Checks the texture archive format in both directions: a 28-byte header followed by a zlib stream
 * that may be enciphered. Round trips use encodeTextureArchive, while handMade() builds plain
 * archives whose header and stream can be made to disagree. Most refusal cases change one property
 * of a good archive and adjust the dependent fields, so that the intended check is the one that
 * answers. The keystream has a test of its own with fixed bytes, since a round trip alone would
 * not notice a change made to both sides.
 */
#include "engine/resources/texture_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// The expected bytes in KeystreamMatchesTheFormat belong to this key, so changing a word here
// means working them out again.
constexpr ArchiveKey kKey{{0x5a17c3e1, 0x9b2d4f60, 0x13e8a7c5, 0x6f0b92d4}};

// Odd pixels have red 255 and even ones their own index: pixel 2 is 2, 14, 3, 128. Green wraps
// modulo 256, so pixel 37 gets 259 - 256 = 3.
Image checker(int width, int height) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    const auto v = static_cast<std::uint8_t>(i % 2 ? 255 : i);
    image.pixels.insert(image.pixels.end(), {v, static_cast<std::uint8_t>(i * 7), 3, 128});
  }
  return image;
}

// A template because it writes into both the fixed header array and whole files held in a vector.
// The low byte goes first: 8193 is stored as 01 20 00 00. The caller must make sure that at + 3 is
// inside.
template <class Bytes>
void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An archive of `pixels` bytes compressed as they are, header filled in by hand, so that
// the stream can disagree with the header.
std::vector<std::uint8_t> handMade(std::uint32_t width, std::uint32_t height,
                                   const std::vector<std::uint8_t>& pixels) {
  uLongf size = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<std::uint8_t> bytes(size);
  // On entry size is the capacity of the buffer; compress replaces it with the length really used,
  // which the resize and the header field below depend on.
  EXPECT_EQ(compress(bytes.data(), &size, pixels.data(), static_cast<uLong>(pixels.size())), Z_OK);
  bytes.resize(size);
  // The remaining bytes are zero, among them the flags at offset 6, so the payload counts as
  // plain.
  std::array<std::uint8_t, kTextureArchiveHeaderBytes> header{'P', 'B', 'T', 'X', 1};
  putU32(header, 8, width);
  putU32(header, 12, height);
  putU32(header, 16, 1);
  // Taken from the declared size and not from pixels.size(), which is how the two can be made to
  // differ.
  putU32(header, 20, width * height * 4);
  putU32(header, 24, static_cast<std::uint32_t>(size));
  bytes.insert(bytes.begin(), header.begin(), header.end());
  return bytes;
}

TEST(TextureArchive, RoundTripsWithAndWithoutKey) {
  const Image image = checker(7, 5);
  for (const std::optional<ArchiveKey>& key : {std::optional<ArchiveKey>{}, std::optional{kKey}}) {
    SCOPED_TRACE(key ? "enciphered" : "plain");
    const std::vector<std::uint8_t> file = encodeTextureArchive(image, key);
    ASSERT_GT(file.size(), kTextureArchiveHeaderBytes);
    // Byte 6 holds the low bits of the flags.
    EXPECT_EQ(file[6], key ? 1 : 0) << "flag bit 0 says whether the payload is enciphered";
    auto decoded = decodeTextureArchive(file, key, "hero1.pvr.ccz");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->pixels, image.pixels);
  }
}

// Whether to decipher is decided by the file's flag, not by the presence of a key; otherwise a
// plain payload would be scrambled here.
TEST(TextureArchive, KeyIsIgnoredForPlainArchives) {
  const Image image = checker(3, 3);
  auto decoded = decodeTextureArchive(encodeTextureArchive(image, std::nullopt), kKey, "plain");
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(TextureArchive, KeystreamMatchesTheFormat) {
  // Expected bytes worked out by hand from mix32(k[n mod 4] + n * 0x9E3779B9) for n = 0..5.
  std::vector<std::uint8_t> bytes(22, 0);
  applyArchiveKeystream(bytes, kKey);
  const std::vector<std::uint8_t> expected = {0x85, 0xde, 0x3e, 0x11, 0x7a, 0x4f, 0xe7, 0x2f,
                                              0xd0, 0xc3, 0xe1, 0xbc, 0xf6, 0xcb, 0x42, 0x43,
                                              0xd8, 0xd9, 0x18, 0x3d, 0x98, 0xa0};
  EXPECT_EQ(bytes, expected);
  // Applying the stream twice must restore the input, which lets one function both encipher and
  // decipher.
  applyArchiveKeystream(bytes, kKey);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(22, 0));
}

TEST(TextureArchive, EncipheredArchiveNeedsTheRightKey) {
  const std::vector<std::uint8_t> file = encodeTextureArchive(checker(16, 16), kKey);
  ArchiveKey wrong = kKey;
  // One changed bit is enough. Word n of the stream uses k[n mod 4], so the change first appears
  // at n = 2 and then at each fourth word.
  wrong.words[2] ^= 1;
  std::string log = stderrOf([&] {
    auto decoded = decodeTextureArchive(file, wrong, "npc/npc1.pvr.ccz");
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error().find("wrong key?"), std::string::npos) << decoded.error();
  });
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_NE(log.find("npc/npc1.pvr.ccz"), std::string::npos) << log;

  log = stderrOf([&] {
    auto decoded = decodeTextureArchive(file, std::nullopt, "npc/npc1.pvr.ccz");
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error().find("no key"), std::string::npos) << decoded.error();
  });
  EXPECT_EQ(lineCount(log), 1) << log;
}

TEST(TextureArchive, DamagedFilesAreRefusedWithTheirFault) {
  const std::vector<std::uint8_t> good = handMade(4, 4, checker(4, 4).pixels);
  using Damage = std::function<void(std::vector<std::uint8_t>&)>;
  // Where a case changes the width, it usually sets the raw size to match: 8193 x 4 x 4 is 8193 *
  // 16. The "above 64 MiB" case leaves 0 there instead, so the size limit has to answer before the
  // multiplication check. The "payload size too large" case writes the length of the whole file,
  // which is too much by the header.
  const struct {
    const char* label;
    Damage damage;
    const char* fault;
  } cases[] = {
      {"short header", [](auto& b) { b.resize(27); }, "truncated"},
      {"bad magic", [](auto& b) { b[0] = 'Q'; }, "bad magic"},
      {"version 2", [](auto& b) { b[4] = 2; }, "version 2"},
      {"unknown flag", [](auto& b) { b[6] = 2; }, "unknown flags"},
      {"pixel format", [](auto& b) { putU32(b, 16, 2); }, "pixel format 2"},
      {"zero width", [](auto& b) { putU32(b, 8, 0), putU32(b, 20, 0); }, "outside"},
      {"width 8193", [](auto& b) { putU32(b, 8, 8193), putU32(b, 20, 8193 * 16); }, "outside"},
      {"above 64 MiB", [](auto& b) { putU32(b, 8, 8192), putU32(b, 12, 8192), putU32(b, 20, 0); },
       "64 MiB"},
      {"sizes do not multiply", [](auto& b) { putU32(b, 20, 63); }, "is not 4 x 4 x 4"},
      {"payload size too large",
       [](auto& b) { putU32(b, 24, static_cast<std::uint32_t>(b.size())); }, "payload size"},
      {"bytes after the payload", [](auto& b) { b.push_back(0); }, "payload size"},
      {"truncated stream",
       [](auto& b) {
         // Six bytes take the stream's 4-byte checksum and two bytes before it. The payload size
         // is then corrected, so the header is consistent and the fault can only be found while
         // inflating.
         b.resize(b.size() - 6);
         putU32(b, 24, static_cast<std::uint32_t>(b.size() - kTextureArchiveHeaderBytes));
       },
       "truncated"},
      {"stray bytes after the stream",
       [](auto& b) {
         // The payload size is raised to include the three bytes; without that the payload size
         // check would refuse the file first.
         b.insert(b.end(), {1, 2, 3});
         putU32(b, 24, static_cast<std::uint32_t>(b.size() - kTextureArchiveHeaderBytes));
       },
       "stray bytes"},
      {"broken stream", [](auto& b) { b[kTextureArchiveHeaderBytes] ^= 0xFF; }, "broken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy for each case, so damage does not add up.
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    std::string error;
    const std::string log =
        stderrOf([&] { error = decodeTextureArchive(bytes, kKey, "ui/fightUI.pvr.ccz").error(); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // The log is the returned error with a fixed prefix and a line end, nothing more.
    EXPECT_EQ(log, "archive: " + error + "\n");
    // rfind with position 0 only tries the start of the string, so this tests for a prefix.
    EXPECT_EQ(error.rfind("ui/fightUI.pvr.ccz: ", 0), 0u) << error;
  }
}

// The header declares 4 x 4 x 4 = 64 bytes, while the streams hold 60 and 68. Both are intact zlib
// streams, so the length alone is wrong.
TEST(TextureArchive, StreamMustHoldExactlyTheRawSize) {
  const std::vector<std::uint8_t> pixels = checker(4, 4).pixels;
  std::vector<std::uint8_t> fewer(pixels.begin(), pixels.end() - 4);
  std::vector<std::uint8_t> more = pixels;
  more.insert(more.end(), {9, 9, 9, 9});
  std::vector<std::uint8_t> shortFile = handMade(4, 4, fewer);
  std::vector<std::uint8_t> longFile = handMade(4, 4, more);
  stderrOf([&] {
    EXPECT_NE(decodeTextureArchive(shortFile, {}, "a").error().find("ends after 60 of 64"),
              std::string::npos);
    EXPECT_NE(decodeTextureArchive(longFile, {}, "a").error().find("more than 64"),
              std::string::npos);
  });
}

TEST(TextureArchive, LargeDeclaredImageWithTinyPayloadIsRefusedBeforeInflating) {
  // 4096 x 4096 is within the limits (exactly 64 MiB) but 20 bytes cannot inflate to it;
  // the refusal comes before the 64 MiB buffer would be allocated.
  std::vector<std::uint8_t> bytes = handMade(1, 1, {1, 2, 3, 4});
  putU32(bytes, 8, 4096);
  putU32(bytes, 12, 4096);
  // All three fields agree with each other, which leaves the tiny payload as the only fault.
  // Deflate shrinks data by at most about 1032 to 1, so 64 MiB needs some 65000 bytes.
  putU32(bytes, 20, 4096u * 4096u * 4u);
  std::string error;
  stderrOf([&] { error = decodeTextureArchive(bytes, {}, "big").error(); });
  EXPECT_NE(error.find("too short to hold"), std::string::npos) << error;
}

TEST(TextureArchive, EncoderRefusesInconsistentImages) {
  stderrOf([] {
    // The encoder reports failure by an empty vector rather than an error value. 2 x 2 pixels need
    // 16 bytes, not 12.
    EXPECT_TRUE(encodeTextureArchive(Image{2, 2, std::vector<std::uint8_t>(12)}, {}).empty());
    EXPECT_TRUE(encodeTextureArchive(Image{}, kKey).empty());
  });
}

}  // namespace
}  // namespace engine

/*
 * Checks encodePng and decodePng against each other, and the decoder alone against files the
 * encoder would not produce. Pictures come from gradient(), whose channels differ from pixel to
 * pixel, so swapped channels or rows would show. Damaged or untruthful files are made by encoding
 * a good picture and then patching bytes at fixed PNG offsets. For damaged files the tests also
 * require a single log line that names the file.
 */
#include "engine/resources/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// Pixels are appended row by row as R, G, B, A. The pixel at x = 4, y = 2 is 160, 120, 6, 135. In
// wider images the casts wrap modulo 256: x = 15 gives red 600 - 512 = 88.
Image gradient(int width, int height) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.insert(
          image.pixels.end(),
          {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
           static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * 30)});
    }
  }
  return image;
}

TEST(PngCodec, RoundTripKeepsEveryPixelAndStraightAlpha) {
  const Image original = gradient(5, 3);
  auto encoded = encodePng(original);
  ASSERT_TRUE(encoded) << encoded.error();
  auto decoded = decodePng(*encoded, "gradient.png");
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  // Exact equality matters for the partly transparent pixels: multiplying colour by alpha and
  // dividing again would round some values away.
  EXPECT_EQ(decoded->pixels, original.pixels);
}

// Both compressions give back every pixel; the fast one drops the alpha
// channel only when every pixel is opaque. The PNG's colour type is byte 25.
TEST(PngCodec, EachCompressionKeepsEveryPixelAndAlphaWhereItMatters) {
  constexpr std::uint8_t kColourTypeRgb = 2;
  constexpr std::uint8_t kColourTypeRgba = 6;
  Image opaque = gradient(5, 3);
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  Image oneSeeThrough = opaque;
  // Byte 7 is the alpha of the second pixel. 254 is the smallest step away from opaque, so a check
  // that merely looks for fairly high alpha would fail here.
  oneSeeThrough.pixels[7] = 254;
  const struct {
    const char* what;
    // Held by reference, so the images must outlive the table.
    const Image& image;
    PngCompression compression;
    std::uint8_t colourType;
  } cases[] = {
      {"opaque, small", opaque, PngCompression::kSmall, kColourTypeRgba},
      {"opaque, fast", opaque, PngCompression::kFast, kColourTypeRgb},
      {"one pixel see-through, fast", oneSeeThrough, PngCompression::kFast, kColourTypeRgba},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto encoded = encodePng(c.image, c.compression);
    ASSERT_TRUE(encoded) << encoded.error();
    // Guards the index below. Offset 25 is 8 bytes of signature, 4 of length, 4 of chunk type, 4 +
    // 4 of width and height, and 1 of bit depth.
    ASSERT_GT(encoded->size(), 25u);
    EXPECT_EQ((*encoded)[25], c.colourType);
    auto decoded = decodePng(*encoded, "picture.png");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->pixels, c.image.pixels);
  }
}

TEST(PngCodec, GreyImageWithoutAlphaBecomesOpaqueRgba) {
  // Written through libpng directly so that the file has a colour type our encoder never makes.
  const std::uint8_t grey[] = {0, 128, 255, 7};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 2;
  png.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes no picture and just stores the needed size; the second call
  // then fills a buffer of that size.
  ASSERT_NE(png_image_write_to_memory(&png, nullptr, &size, 0, grey, 0, nullptr), 0);
  std::vector<std::uint8_t> file(size);
  ASSERT_NE(png_image_write_to_memory(&png, file.data(), &size, 0, grey, 0, nullptr), 0);
  file.resize(size);

  auto decoded = decodePng(file, "grey.png");
  ASSERT_TRUE(decoded) << decoded.error();
  // Each grey value g expands to g, g, g, 255, so 128 becomes 128, 128, 128, 255.
  const std::vector<std::uint8_t> expected = {0,   0,   0,   255, 128, 128, 128, 255,
                                              255, 255, 255, 255, 7,   7,   7,   255};
  EXPECT_EQ(decoded->pixels, expected);
}

TEST(PngCodec, DamagedFilesGiveOneLineNamingTheFile) {
  auto good = encodePng(gradient(16, 16));
  ASSERT_TRUE(good);
  std::vector<std::uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);
  std::vector<std::uint8_t> badSignature = *good;
  // The signature's second byte is normally 'P'.
  badSignature[1] = 'X';
  std::vector<std::uint8_t> badCrc = *good;
  badCrc[30] ^= 0xFF;  // the IHDR checksum no longer matches
  const std::vector<std::uint8_t> empty;

  const struct {
    const char* label;
    const std::vector<std::uint8_t>& bytes;
  } cases[] = {
      {"truncated", truncated}, {"signature", badSignature}, {"crc", badCrc}, {"empty", empty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    bool failed = false;
    const std::string log = stderrOf([&] { failed = !decodePng(c.bytes, "ui/broken.png"); });
    EXPECT_TRUE(failed);
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("ui/broken.png"), std::string::npos) << log;
  }
}

// A valid 1 x 1 file whose header claims another size, its checksum fixed up.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
  auto file = encodePng(gradient(1, 1));
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_TRUE(file);
  std::vector<std::uint8_t> bytes = *file;
  // Signature (8), IHDR length (4), "IHDR" at 12, width and height big-endian at 16 and 20.
  for (int i = 0; i < 4; ++i) {
    // The most significant byte goes first: 8193 is 0x2001 and is stored as 00 00 20 01.
    bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  // A PNG checksum covers the chunk type and its data but not the length: 4 + 13 = 17 bytes from
  // offset 12. It is stored right behind them, at 12 + 17 = 29.
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17));
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return bytes;
}

TEST(PngCodec, DeclaredSizeBeyondTheLimitsIsRefusedBeforeDecoding) {
  // The first two break the limit on one side. The third has sides within 8192, but 4097 x 4097 x
  // 4 is 67141636 bytes, just above the 67108864 of 64 MiB.
  const struct { std::uint32_t width, height; } cases[] = {{8193, 1}, {1, 8193}, {4097, 4097}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string error;
    stderrOf([&] { error = decodePng(pngClaiming(c.width, c.height), "big.png").error(); });
    EXPECT_NE(error.find("outside 1..8192 or above 64 MiB"), std::string::npos) << error;
  }
}

TEST(PngCodec, EncoderRefusesInconsistentImages) {
  // A 2 x 2 image needs 16 bytes, so 15 is one short. The other two have buffers that agree with
  // their sizes, which leaves the size itself as the reason to refuse.
  EXPECT_FALSE(encodePng(Image{2, 2, std::vector<std::uint8_t>(15)}));
  EXPECT_FALSE(encodePng(Image{0, 0, {}}));
  EXPECT_FALSE(encodePng(Image{8193, 1, std::vector<std::uint8_t>(8193 * 4)}));
}

}  // namespace
}  // namespace engine

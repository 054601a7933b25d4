/*
 * Checks two unpacking steps: base64 text to bytes, and a compressed stream to a number of bytes
 * known beforehand. Streams are made on the spot with deflateZlib and gzipOf, so results can be
 * compared byte for byte, and unusable input must come back as a failed result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/resources/base64.h"
#include "engine/resources/zlib_stream.h"
#include "stream_support.h"

namespace engine {
namespace {

using testing_support::base64Of;
using testing_support::gzipOf;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Three sextets hold 18 bits, enough for two bytes, so TWE reads the same as TWE= without its
// padding. The "-" belongs to the URL variant of the alphabet and is refused.
TEST(Base64, DecodesPaddedUnpaddedAndWrappedText) {
  const struct {
    const char* text;
    std::optional<std::string> expected;
  } cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ==", "M"},
      {"  TW\n Fu\r\n\tTQ== ", "ManM"},
      {"TQ=", std::nullopt},   // padding must complete the group
      {"T===", std::nullopt},  // one sextet is not a byte
      {"T", std::nullopt},
      {"TQ==TWFu", std::nullopt},  // nothing after padding
      {"TW-u", std::nullopt},
      {"=", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto decoded = decodeBase64(c.text);
    // This has to be an ASSERT, since the expected value is dereferenced below whenever decoding
    // succeeds.
    ASSERT_EQ(decoded.has_value(), c.expected.has_value());
    if (decoded) {
      EXPECT_EQ(*decoded, bytesOf(*c.expected));
    }
  }
}

TEST(InflateExactly, ReadsZlibAndGzipWhereAllowed) {
  const std::vector<std::uint8_t> data = bytesOf("tile ids tile ids tile ids");
  const std::vector<std::uint8_t> zlib = deflateZlib(data);
  const std::vector<std::uint8_t> gzip = gzipOf(data);
  EXPECT_EQ(*inflateExactly(zlib, data.size(), StreamWrapper::kZlib), data);
  EXPECT_EQ(*inflateExactly(zlib, data.size(), StreamWrapper::kZlibOrGzip), data);
  EXPECT_EQ(*inflateExactly(gzip, data.size(), StreamWrapper::kZlibOrGzip), data);
  // A gzip stream begins with a different header from a zlib one, so it needs the wrapper that
  // admits both.
  EXPECT_FALSE(inflateExactly(gzip, data.size(), StreamWrapper::kZlib));
}

TEST(InflateExactly, OutputMustMatchTheSizeExactly) {
  const std::vector<std::uint8_t> data(1000, 7);
  const std::vector<std::uint8_t> zlib = deflateZlib(data);
  EXPECT_TRUE(inflateExactly(zlib, 1000, StreamWrapper::kZlib));
  EXPECT_NE(inflateExactly(zlib, 999, StreamWrapper::kZlib).error().find("more than 999"),
            std::string::npos);
  EXPECT_NE(
      inflateExactly(zlib, 1001, StreamWrapper::kZlib).error().find("ends after 1000 of 1001"),
      std::string::npos);
  EXPECT_NE(inflateExactly(zlib, 0, StreamWrapper::kZlib).error().find("more than 0"),
            std::string::npos);
  // A zlib stream of no data still has a header and a checksum, so a size of 0 is valid with input
  // that is not empty.
  const std::vector<std::uint8_t> empty = deflateZlib({});
  EXPECT_TRUE(inflateExactly(empty, 0, StreamWrapper::kZlib));
}

}  // namespace
}  // namespace engine

// The inflate path of a build without libdeflate (the browser's), run here on
// the real archives of the built asset tree: it must give every atlas the
// same pixels as the desktop's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/archive_key.h"
#include "engine/resources/texture_archive.h"
#include "engine/resources/zlib_stream.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(ZlibOnlyInflate, ReadsEveryRealArchiveAsTheDesktopDoes) {
  int archives = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(RESOURCES_ASSET_DIR)) {
    const std::string path = entry.path().string();
    if (!path.ends_with(".pvr.ccz")) continue;
    SCOPED_TRACE(path);
    const std::string file = readFile(path);
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    ASSERT_GT(bytes.size(), kTextureArchiveHeaderBytes);
    std::vector<std::uint8_t> payload(bytes.begin() + kTextureArchiveHeaderBytes, bytes.end());
    if (u32At(bytes, 4) >> 16 & 1) applyArchiveKeystream(payload, configuredArchiveKey());
    const std::size_t rawSize = u32At(bytes, 20);

    const auto byZlib = inflateExactlyByZlib(payload, rawSize, StreamWrapper::kZlib);
    ASSERT_TRUE(byZlib) << byZlib.error();
    const auto desktop = inflateExactly(payload, rawSize, StreamWrapper::kZlib);
    ASSERT_TRUE(desktop) << desktop.error();
    EXPECT_EQ(*byZlib, *desktop);
    // And the whole archive decodes to those pixels.
    const auto image = decodeTextureArchive(bytes, configuredArchiveKey(), path);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->pixels, *byZlib);
    ++archives;
  }
  EXPECT_GE(archives, 5) << "the built tree holds the atlases";
}

}  // namespace
}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/core/draw_list.h"
#include "engine/core/node.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/archive_key.h"
#include "engine/resources/image.h"
#include "engine/resources/png_codec.h"
#include "engine/resources/texture_archive.h"
#include "engine/testing/engine_harness.h"
#include "tests/support/temp_folder.h"

// Small assets made on the fly for the graphics and ui tests: a fresh asset
// folder that the file access searches, pictures written with the resources
// module's encoders, and sprite-sheet text.
namespace engine::graphics_test {

/// A temporary folder, set as the only search path while it lives.
class AssetFolder {
 public:
  AssetFolder() { FileUtils::getInstance().setSearchPaths({folder_.path().string()}); }
  ~AssetFolder() { FileUtils::resetInstance(); }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const auto file = folder_.path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void writeText(const std::string& name, const std::string& text) const {
    writeBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  void writePng(const std::string& name, const Image& image) const {
    auto bytes = encodePng(image);
    ASSERT_TRUE(bytes) << bytes.error();
    writeBytes(name, *bytes);
  }
  void writeArchive(const std::string& name, const Image& image,
                    const std::optional<ArchiveKey>& key = std::nullopt) const {
    writeBytes(name, encodeTextureArchive(image, key));
  }

 private:
  TempFolder folder_;
};

/// A picture of one colour.
inline Image solidImage(int width, int height, Color4B color) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
  }
  return image;
}

/// One frame of a sheet written in the sprite packers' format 2.
struct SheetFrame {
  std::string name;
  int x, y, width, height;
  bool rotated = false;
  int offsetX = 0, offsetY = 0;
  int sourceWidth = 0, sourceHeight = 0;  // 0: the rectangle's size
};

inline std::string sheetPlist(const std::string& textureFileName,
                              const std::vector<SheetFrame>& frames, int textureWidth,
                              int textureHeight) {
  const auto pair = [](int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
  };
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>frames</key><dict>";
  for (const SheetFrame& f : frames) {
    text +=
        "<key>" + f.name + "</key><dict><key>frame</key><string>{" + pair(f.x, f.y) + "," +
        pair(f.width, f.height) + "}</string><key>offset</key><string>" +
        pair(f.offsetX, f.offsetY) + "</string><key>rotated</key>" +
        (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" +
        pair(f.sourceWidth ? f.sourceWidth : f.width, f.sourceHeight ? f.sourceHeight : f.height) +
        "</string></dict>";
  }
  text += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
  if (!textureFileName.empty()) {
    text += "<key>textureFileName</key><string>" + textureFileName + "</string>";
  }
  text += "<key>size</key><string>" + pair(textureWidth, textureHeight) +
          "</string></dict></dict></plist>";
  return text;
}

/// The draw list of `root`'s subtree, drawn from world space.
inline DrawList drawListOf(Node& root) {
  DrawList list;
  root.visit(list, AffineTransform::identity());
  return list;
}

/// A test with the director in its known state and an asset folder of its own.
class GraphicsTest : public ::testing::Test {
 protected:
  // The harness goes first at the end: its reset joins the loader thread
  // before the folder the thread may be reading from is removed.
  AssetFolder assets;
  testing::EngineHarness harness;
};

}  // namespace engine::graphics_test

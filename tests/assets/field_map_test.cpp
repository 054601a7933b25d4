// The field map built from its design: grounds meet with soft transitions, so that no
// tile edge shows a jump from one ground to another (a path stopping in a straight line
// before the woods, a strip of grass along it, a square corner where three tiles meet).
#include "tools/assetgen/field_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"
#include "tools/assetgen/output_files.h"
#include "tools/assetgen/tile_art.h"  // kTilePixels

namespace assetgen {
namespace {

// Summed difference of the three colour channels of two pixels, 0 to 765.
int colourStep(const engine::Image& image, int x0, int y0, int x1, int y1) {
  const auto* a = image.pixels.data() + (static_cast<std::size_t>(y0) * image.width + x0) * 4;
  const auto* b = image.pixels.data() + (static_cast<std::size_t>(y1) * image.width + x1) * 4;
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The largest mean step across one tile edge, of all edges between two tiles.
double worstTileEdge(const engine::Image& field, std::string& where) {
  double worst = 0;
  for (int ty = 0; ty * kTilePixels < field.height; ++ty) {
    for (int tx = 0; tx * kTilePixels < field.width; ++tx) {
      const int x = tx * kTilePixels, y = ty * kTilePixels;
      for (const bool vertical : {true, false}) {
        if (vertical ? x == 0 : y == 0) continue;
        double sum = 0;
        for (int i = 0; i < kTilePixels; ++i) {
          sum += vertical ? colourStep(field, x - 1, y + i, x, y + i)
                          : colourStep(field, x + i, y - 1, x + i, y);
        }
        const double mean = sum / kTilePixels;
        if (mean > worst) {
          worst = mean;
          where = std::string(vertical ? "left" : "top") + " edge of tile column " +
                  std::to_string(tx) + ", row " + std::to_string(ty);
        }
      }
    }
  }
  return worst;
}

TEST(FieldMap, GroundsMeetWithoutAJumpAtAnyTileEdge) {
  std::string design;
  ASSERT_TRUE(readTextFile(std::string(GAME_SOURCE_ASSET_DIR) + "/map/map01_design.txt", design));
  TempFolder out;
  engine::Image field;
  ASSERT_TRUE(buildFieldMap(design, "map01_design.txt", out.path().string(), &field));
  std::string where;
  // The grounds' own textures repeat seamlessly from tile to tile; a ground cut off at a
  // tile edge steps by well over 100 (dirt beside grass, trees beside dirt).
  EXPECT_LE(worstTileEdge(field, where), 40.0) << where;
}

}  // namespace
}  // namespace assetgen

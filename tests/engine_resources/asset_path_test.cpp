/*
 * Checks that a relative name written in an asset file resolves, against the folder of that file,
 * to a name inside the asset tree. One table holds names that resolve, the other names that must
 * be refused with a telling fault.
 */
#include "engine/resources/asset_path.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AssetPath, ResolvesNamesWrittenInAFileOfTheTree) {
  const struct {
    const char* folder;
    const char* relative;
    const char* expected;
  } cases[] = {
      {"map/", "ground.tsx", "map/ground.tsx"},
      {"map/", "../tiles/ground.tsx", "tiles/ground.tsx"},
      {"map/", "./tiles//ground.png", "map/tiles/ground.png"},
      {"", "tiles/../ground.png", "ground.png"},
      {"map/deep/", "../../ground.png", "ground.png"},
  };
  for (const auto& c : cases) {
    const auto name = resolveAssetName(c.folder, c.relative);
    // The streamed error() is evaluated only when the assertion fails, which is when there is an
    // error to read.
    ASSERT_TRUE(name) << c.relative << ": " << name.error();
    EXPECT_EQ(*name, c.expected);
  }
}

// From "map/", "tiles/../../../x.png" enters tiles, then climbs out of tiles, out of map and once
// more past the root, so it is refused.
TEST(AssetPath, RefusesNamesThatLeaveTheTree) {
  const struct {
    const char* folder;
    const char* relative;
    const char* fault;
  } cases[] = {
      {"map/", "/etc/passwd", "is absolute"},
      {"map/", "../../etc/passwd", "reaches outside the asset tree"},
      {"", "../ground.png", "reaches outside the asset tree"},
      {"map/", "tiles/../../../x.png", "reaches outside the asset tree"},
      {"map/", "..\\x.png", "backslash"},
      {"map/", "", "empty"},
      {"map/", "..", "names a folder"},
  };
  for (const auto& c : cases) {
    const auto name = resolveAssetName(c.folder, c.relative);
    ASSERT_FALSE(name) << c.relative << " gave " << *name;
    EXPECT_NE(name.error().find(c.fault), std::string::npos) << name.error();
  }
}

}  // namespace
}  // namespace engine

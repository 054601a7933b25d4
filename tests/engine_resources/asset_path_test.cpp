/*
 * Checks how a name written inside an asset file is joined to that file's folder and reduced to a
 * plain name within the asset tree. The tables cover names that resolve and names that are
 * refused, each with the fault its message must mention. The other tests pin the length limit to
 * its exact byte and the form in which a message quotes a bad name.
 */
#include "engine/resources/asset_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/asset_name_limit.h"

namespace engine {
namespace {

// Each ".." drops one folder, while "." and doubled slashes vanish. Two climbs from "map/deep/"
// land exactly on the root, which is still allowed.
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
    ASSERT_TRUE(name) << c.relative << ": " << name.error();
    EXPECT_EQ(*name, c.expected);
  }
}

// The climb is judged against folder and name together: "tiles/../../../x.png" in "map/" goes from
// map/tiles to map, to the root, and then outside with the third "..".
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

TEST(AssetPath, GivesNoNameTheFileAccessWouldRefuseForItsLength) {
  // The folder and the name add up; the file access's limit (the same
  // constant) holds for the sum.
  const std::string folder = std::string(4000, 'f') + "/";
  // The folder takes 4001 bytes, so with the limit of 4096 this is 95 bytes long.
  const std::string fits(kMaxAssetNameBytes - folder.size(), 'n');
  const auto longest = resolveAssetName(folder, fits);
  ASSERT_TRUE(longest) << longest.error();
  EXPECT_EQ(longest->size(), kMaxAssetNameBytes);

  const auto over = resolveAssetName(folder, fits + "n");
  ASSERT_FALSE(over);
  EXPECT_NE(over.error().find("is longer than 4096 bytes"), std::string::npos) << over.error();
  // The message must stay short, so it cannot repeat the whole 4097-byte name.
  EXPECT_LT(over.error().size(), 300u);
  // Climbing back makes a long name short again.
  EXPECT_EQ(*resolveAssetName(folder, "../" + fits), fits);
}

TEST(AssetPath, ErrorsQuoteControlBytes) {
  const auto name = resolveAssetName("map/", "/\x1b]0;pwned\x07");
  ASSERT_FALSE(name);
  // The escape and bell bytes must appear as visible text, so that printing the message does not
  // send them to a terminal.
  EXPECT_EQ(name.error(), "file name \"/\\x1b]0;pwned\\x07\" is absolute");
}

}  // namespace
}  // namespace engine

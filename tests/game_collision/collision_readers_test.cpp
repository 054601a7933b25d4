/*
 * Tests how collision polygons get from JSON files into lists of up to 32 points, and what a
 * request gives when the data has no answer. The fixture writes a hero and an enemy file to a
 * temporary folder, points the engine's search path at it, and the tests then ask PolygonCollision
 * by hero, enemy, step and facing. The generated coordinates encode those indices, so a wrong walk
 * through the JSON shows as a wrong number. Parsed files are cached, which matters wherever a test
 * rewrites a file or changes the search path. The last tests give text directly to CollisionFile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/testing/engine_harness.h"
#include "game/actors/g_enemy.h"
#include "game/collision/collision_file.h"
#include "game/collision/collision_file_cache.h"
#include "game/collision/polygon_collision.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Vec2;

// A polygon list whose four points spell out where it sits: the first x is
// `code`, so a reader that walks the wrong index returns the wrong code.
std::string taggedList(int code) {
  const std::string c = std::to_string(code);
  // For code 2306 the points are (2306, 0), (2306, 1), (-1, 2) and (-2, -3). The last two are the
  // same in every list and show that it was read in order to its end.
  return "[{\"x\":" + c + ",\"y\":0},{\"x\":" + c +
         ",\"y\":1},{\"x\":-1,\"y\":2},{\"x\":-2,\"y\":-3}]";
}

// The array index is the numeric value of DIR, so facings(1100) holds code 1100 for UP (0) and
// 1106 for LEFT (6).
std::string facings(int code) {
  std::string out = "[";
  for (int d = 0; d < 8; ++d)
    out += (d ? "," : "") + std::string("{\"frame\":") + taggedList(code + d) + "}";
  return out + "]";
}

// Hero entry e: body code 1000 × (e + 1), skill + 1, normal attack step s,
// facing d: 1000 × (e + 1) + 100 × (s + 1) + d.
std::string heroFile() {
  std::string out = "[";
  for (int e = 0; e < 3; ++e) {
    const int base = 1000 * (e + 1);
    out += e ? "," : "";
    out += "{\"attackedArea\":" + taggedList(base) + ",\"skillAttack\":" + taggedList(base + 1) +
           ",\"normalAttack\":[";
    // s counts from 0 but callers count combo steps from 1: step 3 of hero 2 is s = 2, which gives
    // 2000 + 300 + 6 = 2306 when facing LEFT.
    for (int s = 0; s < 5; ++s) {
      out += (s ? "," : "") + std::string("{\"attack\":") + facings(base + 100 * (s + 1)) + "}";
    }
    // Bullet points may have fractions, unlike the polygon lists, where a coordinate such as 1.5
    // makes the reader refuse the list.
    out += "],\"bulletPoint\":[{\"x\":-120.5,\"y\":40},{\"x\":0,\"y\":1e2}]}";
  }
  return out + "]";
}

// Enemy entry k − 1: body code 10 × k; kinds 2 and 12 strike with 10 × k + 1 + d.
std::string enemyFile() {
  std::string out = "[";
  for (int k = 1; k <= 16; ++k) {
    out += k > 1 ? "," : "";
    out += "{\"attackedArea\":" + taggedList(10 * k);
    // The other kinds get no "attackType" member, so a strike request for them finds no polygon.
    // Kind 12 facing DOWN (4) has code 121 + 4 = 125.
    if (k == 2 || k == 12) out += ",\"attackType\":" + facings(10 * k + 1);
    out += "}";
  }
  return out + "]";
}

// The readers over a small asset tree of the test's own.
class CollisionReadersTest : public ::testing::Test {
 protected:
  CollisionReadersTest() {
    folder.write("hero/hero_collision.json", heroFile());
    folder.write("npc/npc_collision.json", enemyFile());
    engine::FileUtils::getInstance().setSearchPaths({folder.path().string()});
  }
  // The search path lives in a shared instance that outlasts the fixture. It is emptied here,
  // before the members and with them the folder are destroyed, so that no later test looks there.
  ~CollisionReadersTest() override { engine::FileUtils::getInstance().setSearchPaths({}); }

  // The returned reference owns the enemy. In a call such as enemy(2, UP).get() the temporary
  // keeps the object alive until the reader has returned, so the raw pointer must not be stored.
  static engine::RefPtr<GEnemy> enemy(int kind, DIR dir) {
    auto e = engine::makeRef<GEnemy>();
    e->kind = kind;
    e->dir = dir;
    return e;
  }

  engine::testing::EngineHarness harness;
  TempFolder folder;
};

TEST_F(CollisionReadersTest, ABodyListComesBackAsItsPointsThenZeros) {
  // Nothing has read the fixture's hero file yet, so it can be replaced without clearing the
  // cache.
  folder.write("hero/hero_collision.json",
               "[{\"attackedArea\":[{\"x\":-30,\"y\":0},{\"x\":30,\"y\":0},{\"x\":30,\"y\":100},"
               "{\"x\":-30,\"y\":100}]}]");
  const PolygonPoints body = PolygonCollision::getHeroPolygon(1);
  ASSERT_TRUE(body.found);
  const Vec2 expected[4] = {{-30, 0}, {30, 0}, {30, 100}, {-30, 100}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(body.points[i], expected[i]) << "point " << i;
  for (int i = 4; i < 32; ++i) EXPECT_EQ(body.points[i], Vec2(0, 0)) << "point " << i;
  EXPECT_EQ(body.quad().vertexCount, 4);
}

TEST_F(CollisionReadersTest, EachReaderWalksToItsEntryStepAndFacing) {
  struct Case {
    const char* what;
    PolygonPoints points;
    float code;
  };
  const Case cases[] = {
      {"hero 1 body", PolygonCollision::getHeroPolygon(1), 1000},
      {"hero 3 body", PolygonCollision::getHeroPolygon(3), 3000},
      {"hero 2 skill", PolygonCollision::getHeroSkillAttackPolygon(2), 2001},
      // Entry 1, "normalAttack" element 2, "attack" element 6.
      {"hero 2 step 3 LEFT", PolygonCollision::getHeroNormalAttackPolygon(2, LEFT, 3), 2306},
      {"hero 1 step 1 UP", PolygonCollision::getHeroNormalAttackPolygon(1, UP, 1), 1100},
      {"hero 3 step 5 UP_LEFT", PolygonCollision::getHeroNormalAttackPolygon(3, UP_LEFT, 5), 3507},
      {"enemy 1 body", PolygonCollision::getEnemyPolygon(enemy(1, UP).get()), 10},
      {"enemy 16 body (entry 15)", PolygonCollision::getEnemyPolygon(enemy(16, RIGHT).get()), 160},
      {"enemy 2 strike UP", PolygonCollision::getEnemyAttackPolygon(enemy(2, UP).get()), 21},
      // Entry 11, "attackType" element 4.
      {"enemy 12 strike DOWN", PolygonCollision::getEnemyAttackPolygon(enemy(12, DOWN).get()), 125},
  };
  // The failing number tells which index went wrong: a neighbouring hero is off by 1000, a step by
  // 100, an enemy kind by 10 and a facing by 1.
  for (const Case& c : cases) {
    ASSERT_TRUE(c.points.found) << c.what;
    EXPECT_EQ(c.points.points[0], Vec2(c.code, 0)) << c.what;
    EXPECT_EQ(c.points.points[1], Vec2(c.code, 1)) << c.what;
    EXPECT_EQ(c.points.points[3], Vec2(-2, -3)) << c.what;
  }
}

TEST_F(CollisionReadersTest, AShortListLeavesTheReferencePointAsItsLastVertices) {
  folder.write(
      "hero/hero_collision.json",
      "[{\"attackedArea\":[{\"x\":0,\"y\":50},{\"x\":40,\"y\":-20},{\"x\":-40,\"y\":-20}]}]");
  const PolygonPoints body = PolygonCollision::getHeroPolygon(1);
  ASSERT_TRUE(body.found);
  EXPECT_EQ(body.points[2], Vec2(-40, -20));
  EXPECT_EQ(body.points[3], Vec2(0, 0));
  // The quad has four vertices even though the list gave three, so the zero point in slot 3 takes
  // part in overlap tests as a corner.
  EXPECT_EQ(body.quad().vertexCount, 4);
}

TEST_F(CollisionReadersTest, ListsOfUpToThirtyTwoPointsAreRead) {
  std::string list = "[";
  for (int i = 0; i < 32; ++i)
    list += (i ? "," : "") + std::string("{\"x\":") + std::to_string(i) + ",\"y\":7}";
  // The points run from (0, 7) to (31, 7), so index 31 is the last slot. One point more is
  // refused, as the "33 points" case below shows.
  folder.write("hero/hero_collision.json", "[{\"attackedArea\":" + list + "]}]");
  const PolygonPoints body = PolygonCollision::getHeroPolygon(1);
  ASSERT_TRUE(body.found);
  EXPECT_EQ(body.points[31], Vec2(31, 7));
}

// Every request outside what the data holds: no polygon, no overlap, and
// one line on stderr that names the file and the entry.
TEST_F(CollisionReadersTest, RequestsTheDataCannotAnswerGiveNoPolygonAndOneLine) {
  struct Case {
    const char* what;
    std::string file;  // the hero file's text, or "" for the fixture's
    // A plain function pointer, to which the lambdas convert because they capture nothing. It
    // delays the read until the case's file is written and stderr is being captured.
    PolygonPoints (*read)();
    const char* mentions;
  };
  std::string tooLong = "[";
  for (int i = 0; i < 33; ++i) tooLong += (i ? "," : "") + std::string("{\"x\":1,\"y\":1}");
  tooLong += "]";
  // Messages count entries from 0 while heroes count from 1, so hero 0 is reported as entry -1 and
  // hero 4 as entry 3. A bad combo step is reported under the hero's own valid entry: step 6 of
  // hero 2 names entry 1. The coordinate 4294967296 is 2^32, whose low 32 bits are 0, so a reader
  // that merely cut it down would accept it as x = 0.
  const Case cases[] = {
      {"hero kind 0", "", [] { return PolygonCollision::getHeroPolygon(0); }, "entry -1"},
      {"hero kind 4", "", [] { return PolygonCollision::getHeroSkillAttackPolygon(4); }, "entry 3"},
      {"combo step 0", "", [] { return PolygonCollision::getHeroNormalAttackPolygon(1, UP, 0); },
       "entry 0"},
      {"combo step 6", "", [] { return PolygonCollision::getHeroNormalAttackPolygon(2, UP, 6); },
       "entry 1"},
      {"facing 8", "",
       [] { return PolygonCollision::getHeroNormalAttackPolygon(1, static_cast<DIR>(8), 1); },
       "[8]"},
      {"missing member", "[{\"skillAttack\":[]}]",
       [] { return PolygonCollision::getHeroPolygon(1); }, "\"attackedArea\" is missing"},
      {"33 points", "[{\"attackedArea\":" + tooLong + "}]",
       [] { return PolygonCollision::getHeroPolygon(1); }, "33 points"},
      {"a fractional coordinate", "[{\"attackedArea\":[{\"x\":1.5,\"y\":0}]}]",
       [] { return PolygonCollision::getHeroPolygon(1); }, "point 0"},
      {"a coordinate beyond 32 bits", "[{},{\"attackedArea\":[{\"x\":4294967296,\"y\":0}]}]",
       [] { return PolygonCollision::getHeroPolygon(2); }, "entry 1: \"attackedArea\" point 0"},
      {"a list that is an object", "[{\"attackedArea\":{\"x\":1,\"y\":2}}]",
       [] { return PolygonCollision::getHeroPolygon(1); }, "not an array"},
      {"not JSON", "[{\"attackedArea\": [", [] { return PolygonCollision::getHeroPolygon(1); },
       "malformed JSON"},
      {"not an array of entries", "{\"attackedArea\": []}",
       [] { return PolygonCollision::getHeroPolygon(1); }, "top level"},
  };
  for (const Case& c : cases) {
    if (!c.file.empty()) folder.write("hero/hero_collision.json", c.file);
    // The file on disk has changed since the previous case read it, so the cached parse has to go
    // or this case would be answered from the older text.
    clearCollisionFileCache();
    ::testing::internal::CaptureStderr();
    const PolygonPoints points = c.read();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(points.found) << c.what;
    EXPECT_EQ(points.quad().vertexCount, 0) << c.what;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("hero/hero_collision.json"), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.mentions), std::string::npos) << c.what << ": " << said;
    // Restores the fixture's text for later cases that bring no file of their own.
    folder.write("hero/hero_collision.json", heroFile());
  }
}

TEST_F(CollisionReadersTest, EnemiesWithoutAStrikeAndMissingFilesGiveNoPolygon) {
  EXPECT_FALSE(PolygonCollision::getEnemyAttackPolygon(enemy(3, UP).get()).found);
  // Kind 17 asks for entry 16, but the file's 16 entries end at 15.
  EXPECT_FALSE(PolygonCollision::getEnemyPolygon(enemy(17, UP).get()).found);
  EXPECT_FALSE(PolygonCollision::getEnemyPolygon(nullptr).found);
  // The folder "nowhere" is not created, so this request fails because there is no file rather
  // than because of its content.
  engine::FileUtils::getInstance().setSearchPaths({(folder.path() / "nowhere").string()});
  EXPECT_FALSE(PolygonCollision::getHeroPolygon(1).found);
}

TEST_F(CollisionReadersTest, AnotherAssetTreeIsNeverAnsweredFromAnEarlierParse) {
  // This read fills the cache from the fixture's folder. The other tree uses the same relative
  // file name, so only its code 77 shows that the second answer came from there.
  ASSERT_EQ(PolygonCollision::getHeroPolygon(1).points[0], Vec2(1000, 0));
  TempFolder other;
  other.write("hero/hero_collision.json", "[{\"attackedArea\":" + taggedList(77) + "}]");
  engine::FileUtils::getInstance().setSearchPaths({other.path().string()});
  EXPECT_EQ(PolygonCollision::getHeroPolygon(1).points[0], Vec2(77, 0));
  engine::FileUtils::getInstance().setSearchPaths({folder.path().string()});
  EXPECT_EQ(PolygonCollision::getHeroPolygon(1).points[0], Vec2(1000, 0));
}

TEST(CollisionFile, BulletPointsAreAnyNumbersUpToThirtyTwo) {
  auto file = CollisionFile::parse(heroFile(), "hero.json");
  ASSERT_TRUE(file);
  const std::vector<Vec2> points = (*file)->bulletPoints(1);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], Vec2(-120.5f, 40));
  EXPECT_EQ(points[1], Vec2(0, 100));

  // A string, a number beyond float, a list that is no list: entries 0, 1, 2.
  auto bad = CollisionFile::parse(
      "[{\"bulletPoint\":[{\"x\":\"1\",\"y\":2}]},"
      "{\"bulletPoint\":[{\"x\":1e300,\"y\":2}]},{\"bulletPoint\":7}]",
      "bad.json");
  // Parsing succeeds although each entry's list is unusable: the content is checked only when an
  // entry is requested, and one bad point empties the whole result.
  ASSERT_TRUE(bad);
  for (int entry = 0; entry < 3; ++entry) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE((*bad)->bulletPoints(entry).empty()) << entry;
    EXPECT_NE(
        ::testing::internal::GetCapturedStderr().find("bad.json: entry " + std::to_string(entry)),
        std::string::npos);
  }
}

TEST(CollisionFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // 200000 nested arrays are well-formed JSON, but a parser that calls itself for each level would
  // need as many stack frames.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  ::testing::internal::CaptureStderr();
  auto file = CollisionFile::parse(deep, "deep.json");
  ::testing::internal::GetCapturedStderr();
  // It parses (iteratively) into nested arrays that hold no entry object.
  ASSERT_TRUE(file);
  ::testing::internal::CaptureStderr();
  // The top level is an array, as required, but its element 0 is another array instead of an
  // object, so there is no body to read.
  EXPECT_FALSE((*file)->body(0).found);
  ::testing::internal::GetCapturedStderr();
}

}  // namespace

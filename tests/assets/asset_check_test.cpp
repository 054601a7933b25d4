/*
 * Runs the asset check on the built asset tree, which must pass, and on copies that each carry one
 * kind of damage, which must fail with a report naming the file and the fault. Each Damage row
 * brings its own edit: the fixture makes a fresh copy, the test body applies the edit, reads what
 * the check wrote to stderr, and then checks the built tree again. The last test leaves the check
 * aside and compares the pixels of two number fonts directly.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

#include "app/check_assets.h"
#include "engine/resources/png_codec.h"
#include "tests/support/tree_copy.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuiltTree = GAME_TEST_ASSET_DIR;

// Makes the first enemy body polygon concave: its third corner moves to the centre.
void dentFirstEnemyBody(const fs::path& path) {
  rapidjson::Document doc;
  const std::string text = readFile(path);
  doc.Parse(text.c_str());
  // A failed ASSERT returns from this function only, before the file is rewritten; the calling
  // test goes on with the polygon unchanged and then fails on the check's result.
  ASSERT_TRUE(doc.IsArray());
  // A reference into doc, so the new values are written out below with the rest of the document.
  auto& corner = doc[0]["attackedArea"][2];
  corner["x"].SetInt(0);
  corner["y"].SetInt(0);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  doc.Accept(writer);
  replaceFile(path, out.GetString());
}

TEST(AssetCheck, PassesOnTheBuiltTree) {
  // Success needs both the 0 and the word on stdout, so a check that returns early without a
  // message fails here too.
  testing::internal::CaptureStdout();
  EXPECT_EQ(runAssetCheck(kBuiltTree), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("complete"), std::string::npos);
}

struct Damage {
  // Also the suffix of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* what;
  const char* file;      // asset name, also expected in the report
  const char* reported;  // text the report must hold
  // Gets the file's full path inside the copy and runs in the test body, not when the table is
  // built.
  std::function<void(const fs::path&)> apply;
};

// Printed by name in the test list, not as the bytes of the object, which
// hold addresses that change from build to build.
void PrintTo(const Damage& d, std::ostream* out) {
  *out << d.what;
}

class DamagedTree : public testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's copies; within
    // one process the tests run in turn and can reuse the name.
    copy_ = fs::path(testing::TempDir()) / ("damaged_assets_" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left; a missing folder is
    // no error.
    fs::remove_all(copy_);
    copyTreeAsLinks(kBuiltTree, copy_);
  }
  void TearDown() override { fs::remove_all(copy_); }

  fs::path copy_;
};

TEST_P(DamagedTree, FailsAndSaysWhere) {
  const Damage& d = GetParam();
  d.apply(copy_ / d.file);
  // Capturing starts after the damage is done, so the report holds only the check's own output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(runAssetCheck(copy_.string()), 1);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(d.file), std::string::npos) << report;
  EXPECT_NE(report.find(d.reported), std::string::npos) << report;
  // Whatever the files hold, each line is short and has no byte a terminal acts on.
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
    // Bytes from 0x80 up are negative where char is signed and above 0x1f where it is not, so
    // UTF-8 text passes either way. Tabs and escapes fail; getline has already taken the newlines.
    for (const char c : line) ASSERT_FALSE(c >= 0 && c < 0x20) << line;
  }
  // The built tree itself is untouched.
  testing::internal::CaptureStdout();
  // Catches an edit that reached through the copy's links into the original files.
  EXPECT_EQ(runAssetCheck(kBuiltTree), 0);
  // The text is not needed, but the capture must end: googletest allows only one stdout capture at
  // a time.
  testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedTree,
    testing::Values(
        Damage{"truncated_archive", "npc/npc3.pvr.ccz", "texture archive",
               [](const fs::path& p) { replaceFile(p, readFile(p).substr(0, 4000)); }},
        Damage{"missing_frame", "hero/hero1/hero1b.plist", "hero1_gonge3_6.png",
               [](const fs::path& p) {
                 // The new key does not contain the old one, so the expected name can only be
                 // reported as the frame that was looked for.
                 replaceText(p, "<key>hero1_gonge3_6.png</key>", "<key>hero1_gonge3_6x.png</key>");
               }},
        Damage{"missing_widget", "ui/JINBIL~1/jinbilan2_1.ExportJson", "Button_13",
               [](const fs::path& p) { replaceText(p, "\"Button_13\"", "\"Button_99\""); }},
        Damage{"widget_of_wrong_kind", "ui/ditu/ditu.ExportJson", "AtlasLabel_5_0",
               [](const fs::path& p) {
                 // The label gives up its name before the button takes it. In the other order two
                 // widgets would share the name for a moment, and the second replacement could hit
                 // the wrong one.
                 replaceText(p, "\"name\": \"AtlasLabel_5_0\"", "\"name\": \"AtlasLabel_5_0_old\"");
                 replaceText(p, "\"name\": \"Button_9\"", "\"name\": \"AtlasLabel_5_0\"");
               }},
        // Every widget inside its panel's frame, every caption inside its button,
        // every panel with its one way out.
        Damage{"button_across_its_frame", "ui/caidan/caidan.ExportJson",
               "Button_5 crosses the bottom edge of the frame",
               [](const fs::path& p) { replaceText(p, "\"y\": 110", "\"y\": 80"); }},
        Damage{"caption_wider_than_its_button", "ui/caidan/caidan.ExportJson",
               "crosses the left edge of its button Button_5",
               [](const fs::path& p) {
                 replaceText(p, "\"QUIT GAME\"", "\"QUIT THE GAME AT ONCE\"");
               }},
        Damage{"name_wider_than_its_card", "ui/ditu/ditu.ExportJson",
               "\"GOLEM RAID OF THE NORTH\" crosses the left edge of its card Image_card3",
               [](const fs::path& p) {
                 replaceText(p, "\"GOLEM RAID\"", "\"GOLEM RAID OF THE NORTH\"");
               }},
        Damage{"panel_without_its_way_out", "ui/goumai/goumai_1.ExportJson",
               "needs exactly one Button tagged 150",
               [](const fs::path& p) { replaceText(p, "\"tag\": 150", "\"tag\": 151"); }},
        Damage{"concave_polygon", "npc/npc_collision.json", "convex",
               [](const fs::path& p) { dentFirstEnemyBody(p); }},
        Damage{"missing_sound", "music/sound/npc16_die.wav", "missing",
               [](const fs::path& p) { fs::remove(p); }},
        Damage{"broken_wav_header", "music/sound/up.wav", "RIFF",
               [](const fs::path& p) { replaceFile(p, "RIFX\x10\0\0\0WAVEjunkjunk"); }},
        Damage{"link_out_of_the_tree", "map/field_tiles.png",
               "a link that leads out of the asset tree, to \"/",
               [](const fs::path& p) {
                 // create_symlink fails if the path exists, so the copy's own entry goes first.
                 // The target is a real picture under an absolute path: the link opens normally,
                 // and only where it leads is wrong.
                 fs::remove(p);
                 fs::create_symlink(fs::canonical(kBuiltTree) / "map/field_tiles.png", p);
               }},
        Damage{"texture_named_out_of_the_tree", "npc/npc3.plist", "\"..\" component",
               [](const fs::path& p) {
                 // Counted from npc/, three steps up end above the folder that holds the copy.
                 replaceText(p, "<key>textureFileName</key><string>npc3.pvr.ccz",
                             "<key>textureFileName</key><string>../../../npc/npc3.pvr.ccz");
               }},
        Damage{"tileset_name_with_control_bytes", "map/map01.tmx",
               "tileset \"\\x1b]0;pwned\\x07nnnn",
               [](const fs::path& p) {
                 // A terminal title sequence followed by 5000 letters: the report must spell the
                 // control bytes as visible escapes and shorten the name to pass the line checks
                 // in the test body.
                 replaceText(p, "name=\"field\"",
                             "name=\"\x1b]0;pwned\x07" + std::string(5000, 'n') + "\"");
                 replaceText(p, "source=\"field_tiles.png\"", "source=\"../../field.png\"");
               }},
        Damage{"tile_map_too_small", "map/map01.tmx", "2880",
               [](const fs::path& p) {
                 // Narrower tiles shrink the map while its tile count stays: 80 columns, for
                 // example, make 2880 pixels at 36 but 2560 at 32.
                 replaceText(p, "tilewidth=\"36\" tileheight", "tilewidth=\"32\" tileheight");
               }}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.what); });

}  // namespace

// The coin drops' labels read "ui/shuzi02.png" from '0', the layouts' counters
// "ui/shuzi03.png" from '-': every character both fonts hold must show the
// same picture, or one of the two labels draws the wrong digits.
TEST(AssetCheck, BothNumberFontsDrawTheSameDigits) {
  auto load = [](const char* name) {
    const std::string bytes = readFile(fs::path(kBuiltTree) / name);
    // The span only views bytes, which must therefore outlive the decoding.
    auto image = engine::decodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name);
    // EXPECT, since ASSERT cannot be used in a lambda that returns a value; after a failure the
    // size checks below get a default Image.
    EXPECT_TRUE(image) << name;
    return image ? std::move(image).value() : engine::Image{};
  };
  const engine::Image drops = load("ui/shuzi02.png");
  const engine::Image counters = load("ui/shuzi03.png");
  constexpr int kGlyphWidth = 32;
  constexpr int kGlyphHeight = 33;
  ASSERT_EQ(drops.height, kGlyphHeight);
  ASSERT_EQ(counters.height, kGlyphHeight);
  // Glyphs lie in one row in character order: '0' (48) to 'x' (120) is 73 glyphs or 2336 pixels,
  // and '-' (45) to 'x' is 76 glyphs or 2432 pixels.
  ASSERT_EQ(drops.width, ('x' - '0' + 1) * kGlyphWidth);
  ASSERT_EQ(counters.width, ('x' - '-' + 1) * kGlyphWidth);
  for (char c = '0'; c <= 'x'; ++c) {
    bool same = true;
    for (int y = 0; y < kGlyphHeight && same; ++y) {
      const auto row = [&](const engine::Image& font, char first) {
        // Byte offset of the glyph's row at four bytes a pixel. In row 0, '1' starts at 128 in the
        // first font and at 512 in the second, which has three more glyphs before '0'.
        const std::size_t at =
            (static_cast<std::size_t>(y) * font.width + (c - first) * kGlyphWidth) * 4;
        // The explicit length keeps zero bytes, as in transparent pixels, from ending the string
        // early.
        return std::string(reinterpret_cast<const char*>(font.pixels.data()) + at, kGlyphWidth * 4);
      };
      same = row(drops, '0') == row(counters, '-');
    }
    EXPECT_TRUE(same) << "glyph '" << c << "'";
  }
}

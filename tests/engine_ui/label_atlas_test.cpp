/*
 * Draws text from a picture of equally sized glyphs and checks which part of the picture a
 * character gets, where its quad lands and how wide the text becomes. The fixture writes the
 * picture before each test, so the expected rectangles and texture coordinates follow from its 12
 * x 10 size. The last test goes through ui::TextAtlas, which adds a width limit that changes the
 * scale.
 */
#include "engine/ui/label_atlas.h"

#include <gtest/gtest.h>

#include "engine/ui/text_atlas.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// A map of 4 × 5 glyphs, three to a row, two rows: "0" … "5".
class LabelAtlasTest : public GraphicsTest {
 protected:
  void SetUp() override {
    assets.writePng("ui/digits.png", solidImage(12, 10, {255, 255, 255, 255}));
  }
};

// A glyph's index is its character minus the first one. '3' has index 3, at three per row column 0
// of row 1, hence (0, 5). '/' is the character just before '0' and '6' is one past the last glyph,
// so both ends are tested.
TEST_F(LabelAtlasTest, MapsCharactersToGlyphsInCodeOrderWrappingRows) {
  RefPtr<LabelAtlas> label = LabelAtlas::create("", "ui/digits.png", 4, 5, '0');
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getGlyphCount(), 6);
  const struct {
    char character;
    std::optional<Rect> glyph;
  } cases[] = {
      {'0', Rect(0, 0, 4, 5)}, {'2', Rect(8, 0, 4, 5)}, {'3', Rect(0, 5, 4, 5)},
      {'5', Rect(8, 5, 4, 5)}, {'6', std::nullopt},     {'/', std::nullopt},
      {'x', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(label->glyphRect(static_cast<unsigned char>(c.character)), c.glyph) << c.character;
  }
}

TEST_F(LabelAtlasTest, DrawsOneQuadPerKnownCharacterAndKeepsPlaceForOthers) {
  RefPtr<LabelAtlas> label = LabelAtlas::create("4x1", "ui/digits.png", 4, 5, '0');
  EXPECT_EQ(label->getContentSize(), Size(12, 5)) << "three characters wide, unknown ones included";
  EXPECT_EQ(label->getAnchorPoint(), Vec2::ZERO);
  const DrawList list = drawListOf(*label);
  ASSERT_EQ(list.triangleCount(), 4u) << "'x' is not in the map and draws nothing";
  // Two triangles of three vertices make a quad, so '4' fills v[0] to v[5] and '1' starts at v[6].
  // '4' covers picture rows 5 to 10 of 10, so its v runs from 1.0 to 0.5.
  const auto& v = list.commands()[0].vertices;
  // '4': second row, second column; drawn at x 0..4.
  EXPECT_FLOAT_EQ(v[0].x, 0);
  EXPECT_FLOAT_EQ(v[0].u, 4.0f / 12);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 0.5f);
  // '1' keeps the third place: x 8..12, first row.
  EXPECT_FLOAT_EQ(v[6].x, 8);
  EXPECT_FLOAT_EQ(v[7].x, 12);
  EXPECT_FLOAT_EQ(v[6].u, 4.0f / 12);
  EXPECT_FLOAT_EQ(v[6].v, 0.5f);

  label->setString("12345");
  EXPECT_EQ(label->getString(), "12345");
  EXPECT_EQ(label->getContentSize(), Size(20, 5));
  EXPECT_EQ(drawListOf(*label).triangleCount(), 10u);
}

TEST_F(LabelAtlasTest, RefusesWhatItCannotDraw) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LabelAtlas::create("1", "ui/no_digits.png", 4, 5, '0'));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ui/no_digits.png"), std::string::npos);
  EXPECT_FALSE(LabelAtlas::create("1", "ui/digits.png", 0, 5, '0'));
}

// Glyphs 4 wide: at scale 0.5 each takes 2 points.
TEST_F(LabelAtlasTest, ATextAtlasWithAMaxWidthShrinksLongTextsAndGrowsBackForShortOnes) {
  RefPtr<ui::TextAtlas> atlas = ui::TextAtlas::create("12", "ui/digits.png", 4, 5, "0");
  ASSERT_TRUE(atlas);
  atlas->setScale(0.5f);
  atlas->setMaxWidth(10);
  // The scale set before the limit stays the upper bound. "12345" takes 20 × 0.5 = 10 points and
  // just fits, ten digits take 40 and shrink to 10 / 40 = 0.25, and the short text after them goes
  // back to 0.5.
  const struct {
    const char* text;
    float scale;  // 10 points / (4 × length) once wider than 10 at 0.5
  } cases[] = {{"12", 0.5f}, {"12345", 0.5f}, {"1234567890", 0.25f}, {"1", 0.5f}};
  for (const auto& c : cases) {
    atlas->setString(c.text);
    EXPECT_EQ(atlas->getString(), c.text);
    EXPECT_FLOAT_EQ(atlas->getScaleX(), c.scale) << c.text;
    EXPECT_FLOAT_EQ(atlas->getScaleY(), c.scale) << c.text;
  }
  // The long text is set first so that the atlas is shrunk when the limit goes; a short text would
  // be at 0.5 either way.
  atlas->setString("1234567890");
  atlas->setMaxWidth(0);
  EXPECT_FLOAT_EQ(atlas->getScaleX(), 0.5f) << "without a limit the full scale is back";
}

}  // namespace
}  // namespace engine::graphics_test

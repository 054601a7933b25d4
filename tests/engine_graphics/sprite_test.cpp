/*
 * Draws sprites into a DrawList without a window and checks the exact positions, texture
 * coordinates and colours of the resulting vertices. The fixture first writes a 64 × 32 sheet with
 * one trimmed and one rotated frame and loads it into the frame cache, so most tests make their
 * sprite by frame name. Each draw then goes through drawListOf, and onlyQuad reduces the list to
 * four corners that expectAt compares. World y grows upward while texture v grows downward, so a
 * quad's bottom edge carries the larger v, except where a frame is stored turned.
 */
#include "engine/graphics/sprite.h"

#include <gtest/gtest.h>

#include "engine/graphics/sprite_frame_cache.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// The quad's four corners as DrawList::addQuad lays them out.
struct Corners {
  // The order matters: onlyQuad fills this struct by position from vertices 0, 1, 2 and 5.
  DrawVertex bottomLeft, bottomRight, topLeft, topRight;
};

// Uses EXPECT and an explicit return because gtest's ASSERT macros work only in functions
// returning void. The early return keeps an empty list from being indexed; the caller then
// compares zeroed corners and fails without crashing. The corners are copies, so the list may be a
// temporary.
Corners onlyQuad(const DrawList& list) {
  EXPECT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.triangleCount(), 2u);
  if (list.triangleCount() != 2) return {};
  const auto& v = list.commands()[0].vertices;
  return {v[0], v[1], v[2], v[5]};
}

// A failure is reported at these lines and not at the caller's, so `what` has to tell which corner
// or which step went wrong.
void expectAt(const DrawVertex& v, float x, float y, float u, float vv, const char* what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.u, u) << what;
  EXPECT_FLOAT_EQ(v.v, vv) << what;
}

class SpriteTest : public GraphicsTest {
 protected:
  void SetUp() override {
    assets.writePng("s/sheet.png", solidImage(64, 32, {255, 255, 255, 255}));
    // "trim.png": 20 × 30 pixels cut from a 24 × 34 picture, centre moved by (2, −1).
    assets.writeText("s/sheet.plist", sheetPlist("sheet.png",
                                                 {{"trim.png", 0, 0, 20, 30, false, 2, -1, 24, 34},
                                                  {"turned.png", 20, 0, 30, 10, true}},
                                                 64, 32));
    // A fatal failure here makes gtest skip the test body, so no test runs without its frames.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s/sheet.plist"));
  }
};

TEST_F(SpriteTest, DrawsTheTrimmedPictureWhereTheOffsetPutsIt) {
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trim.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(24, 34)) << "the untrimmed size";
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  sprite->setPosition(100, 50);
  // Lower-left corner at (88, 33); the trimmed part starts 4 right, 1 up.
  const Corners q = onlyQuad(drawListOf(*sprite));
  // The trimmed part's centre is (12 + 2, 17 − 1) = (14, 16) in the untrimmed picture. Less half
  // of 20 × 30, it starts at (4, 1), and adding (88, 33) gives (92, 34).
  expectAt(q.bottomLeft, 92, 34, 0, 30.0f / 32, "bottom left");
  expectAt(q.bottomRight, 112, 34, 20.0f / 64, 30.0f / 32, "bottom right");
  expectAt(q.topLeft, 92, 64, 0, 0, "top left");
  expectAt(q.topRight, 112, 64, 20.0f / 64, 0, "top right");
  EXPECT_EQ(drawListOf(*sprite).commands()[0].texture, sprite->getTexture());
}

TEST_F(SpriteTest, TurnsARotatedFrameUpright) {
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
  sprite->setAnchorPoint(Vec2::ZERO);
  EXPECT_EQ(sprite->getContentSize(), Size(30, 10));
  // Stored a quarter turn clockwise in the 10 × 30 pixels at (20, 0): the
  // upright lower-left corner is the region's top left.
  const Corners q = onlyQuad(drawListOf(*sprite));
  // Along the upright bottom edge u stays at 20/64 while v runs from 0 to 30/32: the picture's
  // width is read down the sheet and its height across it.
  expectAt(q.bottomLeft, 0, 0, 20.0f / 64, 0, "bottom left");
  expectAt(q.bottomRight, 30, 0, 20.0f / 64, 30.0f / 32, "bottom right");
  expectAt(q.topLeft, 0, 10, 30.0f / 64, 0, "top left");
  expectAt(q.topRight, 30, 10, 30.0f / 64, 30.0f / 32, "top right");
}

TEST_F(SpriteTest, AMirroredSpriteSwapsItsLeftAndRightEdges) {
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trim.png");
  sprite->setPosition(100, 50);
  sprite->setScale(-1.0f, 4.0f / 3.0f);
  const Corners q = onlyQuad(drawListOf(*sprite));
  // Local x 4 → 100 − (4 − 12) = 108 and local x 24 → 88: the picture's left
  // edge (u = 0) is now on the right, around the same anchor.
  EXPECT_FLOAT_EQ(q.bottomLeft.x, 108);
  EXPECT_FLOAT_EQ(q.bottomRight.x, 88);
  EXPECT_FLOAT_EQ(q.bottomLeft.u, 0);
  EXPECT_FLOAT_EQ(q.bottomRight.u, 20.0f / 64);
  // The trim's lower edge is at local y 1 and the anchor at 17, so it lies 16 × 4/3 ≈ 21.33 below
  // the position, at about 28.67.
  EXPECT_FLOAT_EQ(q.bottomLeft.y, 50 + (1 - 17) * 4.0f / 3.0f);
}

TEST_F(SpriteTest, ColourOpacityAndStretching) {
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
  sprite->setAnchorPoint(Vec2::ZERO);
  sprite->setColor({10, 20, 30});
  sprite->setOpacity(128);
  // The untrimmed 30 × 10 frame fills its content size, so it is stretched by 2 across and by 4
  // upward.
  sprite->setContentSize(Size(60, 40));
  const Corners q = onlyQuad(drawListOf(*sprite));
  EXPECT_EQ(q.topRight.r, 10);
  EXPECT_EQ(q.topRight.b, 30);
  EXPECT_EQ(q.topRight.a, 128);
  EXPECT_FLOAT_EQ(q.topRight.x, 60) << "a set content size stretches the picture";
  EXPECT_FLOAT_EQ(q.topRight.y, 40);
  sprite->setOpacity(0);
  // Full transparency adds no command at all, not a quad with zero alpha.
  EXPECT_TRUE(drawListOf(*sprite).empty());
}

// A sprite keeps its frame's quad between draws; each change below must
// still show in what it draws.
TEST_F(SpriteTest, TheKeptQuadFollowsTheSizeThePictureAndTheFrame) {
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trim.png");
  sprite->setAnchorPoint(Vec2::ZERO);
  // 20 × 30 of 24 × 34: 2 left and 2 right of the trim, moved 2 right, 1 down.
  Corners q = onlyQuad(drawListOf(*sprite));
  expectAt(q.topRight, 24, 31, 20.0f / 64, 0, "as loaded");
  // Nothing changed since the last draw, so reusing the quad must give the same result.
  q = onlyQuad(drawListOf(*sprite));
  expectAt(q.topRight, 24, 31, 20.0f / 64, 0, "drawn again");
  sprite->setContentSize(Size(48, 68));
  q = onlyQuad(drawListOf(*sprite));
  // The trim scales with the content: local (4, 1) to (24, 31) becomes (8, 2) to (48, 62).
  expectAt(q.bottomLeft, 8, 2, 0, 30.0f / 32, "twice the size");
  expectAt(q.topRight, 48, 62, 20.0f / 64, 0, "twice the size");
  // The texture object stays the same and only its width changes. The frame's region is in pixels,
  // so its right edge at 20 moves from 20/64 to 20/128, and a quad kept by texture pointer alone
  // would show the old value.
  ASSERT_TRUE(sprite->getTexture()->updateImage(solidImage(128, 32, {255, 255, 255, 255})));
  q = onlyQuad(drawListOf(*sprite));
  expectAt(q.topRight, 48, 62, 20.0f / 128, 0, "a sheet twice as wide");
  sprite->setSpriteFrame("turned.png");
  q = onlyQuad(drawListOf(*sprite));
  EXPECT_FLOAT_EQ(q.bottomLeft.u, 20.0f / 128) << "another frame: its region's left edge";
}

// The harness shows the 960 × 540 design area. A 10 × 10 sprite anchored at
// its centre covers its position ± 5; it is left out only when it lies more
// than DrawList::kCullMarginPoints (2) outside, wherever its parent put it.
TEST_F(SpriteTest, ASpriteWhollyOutsideTheShownAreaIsLeftOut) {
  RefPtr<Sprite> sprite =
      Sprite::createWithTexture(Texture2D::create(solidImage(10, 10, {1, 2, 3, 255})));
  RefPtr<Node> parent = Node::create();
  parent->addChild(sprite);
  // The expected results follow from the edges: at x = −6 the sprite covers −11 to −1, 1 point
  // outside and within the margin, while at −8 it ends at −3 and is left out.
  const struct {
    const char* what;
    Vec2 parentAt, spriteAt;
    float rotation;
    bool drawn;
  } cases[] = {
      {"in the middle", {0, 0}, {480, 270}, 0, true},
      {"1 point left of the area", {0, 0}, {-6, 270}, 0, true},
      {"3 points left of it", {0, 0}, {-8, 270}, 0, false},
      {"1 point right of it", {0, 0}, {966, 270}, 0, true},
      {"3 points right of it", {0, 0}, {968, 270}, 0, false},
      {"3 points below it", {0, 0}, {480, -8}, 0, false},
      {"3 points above it", {0, 0}, {480, 548}, 0, false},
      // Turned by 45°, its corner reaches 5√2 ≈ 7.07 from its centre: to -1.43.
      {"turned, its corner reaching back in", {0, 0}, {-8.5f, 270}, 45, true},
      {"its parent far to the left", {-1000, 0}, {480, 270}, 0, false},
      {"its parent moved it into the area", {600, 0}, {-100, 270}, 0, true},
  };
  for (const auto& c : cases) {
    // All three values are set for each case, so none carries over from the case before, such as
    // the 45° turn.
    parent->setPosition(c.parentAt);
    sprite->setPosition(c.spriteAt);
    sprite->setRotation(c.rotation);
    // Drawing starts at the parent so that its position counts. A sprite partly outside still
    // gives its whole quad of two triangles; it is not clipped.
    EXPECT_EQ(drawListOf(*parent).triangleCount(), c.drawn ? 2u : 0u) << c.what;
  }
}

TEST_F(SpriteTest, ChangingFramesAndShowingNothing) {
  RefPtr<Sprite> sprite = Sprite::create();
  EXPECT_TRUE(drawListOf(*sprite).empty());
  sprite->setSpriteFrame("trim.png");
  EXPECT_EQ(sprite->getSpriteFrame(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png"));
  ::testing::internal::CaptureStderr();
  sprite->setSpriteFrame("not_in_any_sheet.png");
  ::testing::internal::GetCapturedStderr();
  // An unknown name clears the frame instead of keeping the previous one, so the sprite draws
  // nothing although its size remains.
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(24, 34)) << "the size stays";
  EXPECT_TRUE(drawListOf(*sprite).empty());
}

TEST_F(SpriteTest, ImageFiles) {
  assets.writePng("pic.png", solidImage(8, 6, {0, 0, 0, 255}));
  RefPtr<Sprite> sprite = Sprite::create("pic.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
  ::testing::internal::CaptureStderr();
  // A missing file gives a null sprite, unlike create() without a name, which gives a sprite that
  // draws nothing.
  EXPECT_FALSE(Sprite::create("no_such_picture.png"));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

}  // namespace
}  // namespace engine::graphics_test

/*
 * Loads sprite sheets into the frame cache and checks what the cache then holds, what it reports
 * on standard error and which textures stay alive. Frames refer to their texture, so many tests
 * look at the frame cache and the texture cache together, comparing pointers to prove that both
 * mean the same object. The fixture only writes the sheet files; each test adds them in its own
 * way: by plist name alone, with a texture name, with a texture object, or after a parse on the
 * loader thread. Failed adds must leave the cache empty and give a reason.
 */
#include "engine/graphics/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture_cache.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// A 64 × 32 sheet of two frames: "walk_1.png" upright and trimmed, "walk_2.png"
// stored rotated.
class SpriteFrameCacheTest : public GraphicsTest {
 protected:
  // Nothing is loaded here, so each test starts with empty caches and picks its own way of adding
  // the sheet.
  void SetUp() override {
    assets.writePng("hero/sheet.png", solidImage(64, 32, {200, 100, 50, 255}));
    assets.writeText("hero/sheet.plist", sheetPlist("sheet.png", kFrames, 64, 32));
  }

  // After the rectangle come the rotated flag, the offset and the source size. The second entry
  // leaves its source size at 0, so sheetPlist writes the rectangle's own 30 × 10. For a rotated
  // frame the width and height are those of the upright picture.
  static inline const std::vector<SheetFrame> kFrames = {
      {"walk_1.png", 0, 0, 20, 30, false, 2, -1, 24, 34},
      {"walk_2.png", 20, 0, 30, 10, true},
  };
  // Bound once per test, after the base class has built the harness. The reset test goes on using
  // these references after the director's reset, so a reset has to empty the caches and not
  // replace them.
  SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
  TextureCache& textures = *TextureCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, ReadsTheSheetWithItsTextureBesideIt) {
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist"));
  EXPECT_EQ(frames.getSpriteFrameCount(), 2u);
  SpriteFrame* first = frames.getSpriteFrameByName("walk_1.png");
  SpriteFrame* second = frames.getSpriteFrameByName("walk_2.png");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->getTexture(), textures.getTextureForKey("hero/sheet.png"))
      << "the texture name is relative to the plist's folder";
  EXPECT_EQ(first->getRect(), Rect(0, 0, 20, 30));
  EXPECT_EQ(first->getOffset(), Vec2(2, -1));
  EXPECT_EQ(first->getOriginalSize(), Size(24, 34));
  EXPECT_FALSE(first->isRotated());
  EXPECT_TRUE(second->isRotated());
  EXPECT_EQ(second->getOriginalSize(), Size(30, 10));
}

TEST_F(SpriteFrameCacheTest, TakesTheTextureItIsGiven) {
  // The archive's name differs from the one written in the plist, so finding it on the frame
  // proves that the argument wins over the sheet's own entry.
  assets.writeArchive("other/sheet.pvr.ccz", solidImage(64, 32, {1, 1, 1, 255}));
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist", "other/sheet.pvr.ccz"));
  EXPECT_EQ(frames.getSpriteFrameByName("walk_1.png")->getTexture(),
            textures.getTextureForKey("other/sheet.pvr.ccz"));

  // This texture is made directly and not through the texture cache, so the frames have to point
  // at the very object passed in.
  RefPtr<Texture2D> given = Texture2D::create(solidImage(64, 32, {2, 2, 2, 255}));
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist", given.get()));
  EXPECT_EQ(frames.getSpriteFrameByName("walk_2.png")->getTexture(), given.get())
      << "a sheet added again replaces its frames";
}

TEST_F(SpriteFrameCacheTest, ANullTextureAddsNothingAndSpritesShowNothing) {
  ::testing::internal::CaptureStderr();
  // The cast picks the overload that takes a texture, where a bare nullptr could also be read as a
  // file name.
  EXPECT_FALSE(
      frames.addSpriteFramesWithFile("hero/sheet.plist", static_cast<Texture2D*>(nullptr)));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Each message ends with a newline, so counting newlines counts messages.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("hero/sheet.plist"), std::string::npos);
  EXPECT_EQ(frames.getSpriteFrameCount(), 0u);

  ::testing::internal::CaptureStderr();
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("walk_1.png");
  ASSERT_TRUE(sprite) << "a missing name still gives a sprite";
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_TRUE(drawListOf(*sprite).empty());
  ::testing::internal::GetCapturedStderr();
}

TEST_F(SpriteFrameCacheTest, AMissingNameIsSaidOncePerName) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(frames.getSpriteFrameByName("nowhere_a.png"), nullptr);
  EXPECT_EQ(frames.getSpriteFrameByName("nowhere_a.png"), nullptr);
  EXPECT_EQ(frames.getSpriteFrameByName("nowhere_b.png"), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Three lookups of two different names give two lines, since the repeated name stays silent.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("nowhere_a.png"), std::string::npos);
  EXPECT_NE(said.find("nowhere_b.png"), std::string::npos);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothing) {
  assets.writeText("bad/garbage.plist", "<plist><dict><key>frames</key>");
  assets.writeText("bad/no_texture.plist", sheetPlist("absent.png", kFrames, 64, 32));
  // Three ways to fail: a plist cut off in the middle, a sound plist whose texture does not exist,
  // and no plist at all. Standard error is captured anew for each, so every one has to give its
  // own reason.
  for (const char* plist : {"bad/garbage.plist", "bad/no_texture.plist", "bad/missing.plist"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(frames.addSpriteFramesWithFile(plist)) << plist;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(said.empty()) << plist << " fails with a reason";
  }
  EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, PurgingTexturesBeforeFramesKeepsATextureAFrameHolds) {
  // The loading screen's purge: animations, then textures, then frames.
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist"));
  // The sprite holds a reference to the first frame, while the second is held by the cache alone.
  // That difference decides which of them survives the purge below.
  RefPtr<Sprite> stillShown = Sprite::createWithSpriteFrameName("walk_1.png");
  textures.removeUnusedTextures();
  Texture2D* texture = textures.getTextureForKey("hero/sheet.png");
  ASSERT_NE(texture, nullptr) << "the cached frames still hold it";

  frames.removeUnusedSpriteFrames();
  EXPECT_EQ(frames.getSpriteFrameCount(), 1u) << "the frame a sprite shows stays";
  EXPECT_TRUE(frames.hasSpriteFrame("walk_1.png"));
  EXPECT_FALSE(frames.hasSpriteFrame("walk_2.png"));
  // The texture purge ran while the frames still held the texture, and purging frames does not
  // purge textures again. The remaining frame refers to it as well.
  EXPECT_EQ(textures.getTextureForKey("hero/sheet.png"), texture)
      << "textures purged first survive this purge";

  // With the sprite gone nothing outside the caches holds a frame. Frames are now purged first,
  // which releases the texture, so that the texture purge after it can empty its cache in one
  // pass.
  stillShown = nullptr;
  frames.removeUnusedSpriteFrames();
  textures.removeUnusedTextures();
  EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
  EXPECT_EQ(textures.getTextureCount(), 0u);
}

// The loading screen asks for the frame list to be parsed on the loader
// thread ahead of its texture; the texture's completion then adds frames
// from that parse. The file is overwritten between the two, so that frames
// taken from a fresh read on the main thread would show.
TEST_F(SpriteFrameCacheTest, APreparedSheetIsParsedAheadOfItsTextureAndTakenOnce) {
  assets.writeArchive("hero/sheet.pvr.ccz", solidImage(64, 32, {1, 1, 1, 255}));
  // Has to be asked for before the texture, so that the parse is done by the time the texture's
  // completion adds the frames.
  frames.prepareSpriteFramesAsync("hero/sheet.plist");
  bool completed = false;
  textures.addImageAsync("hero/sheet.pvr.ccz", [&](Texture2D* texture) {
    completed = true;
    // The new sheet has only "late.png", so the names found in the cache afterwards tell which of
    // the two reads they came from.
    assets.writeText("hero/sheet.plist",
                     sheetPlist("sheet.png", {{"late.png", 0, 0, 8, 8}}, 64, 32));
    EXPECT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist", texture));
  });
  textures.waitForAsyncLoads();
  harness.runFrames(1);
  // Without this check the test could run on although the callback, which holds the add, was never
  // called.
  ASSERT_TRUE(completed);
  EXPECT_TRUE(frames.hasSpriteFrame("walk_1.png")) << "the parse made before the texture";
  EXPECT_FALSE(frames.hasSpriteFrame("late.png"));

  // Empties the cache so that the next add shows its own source: the prepared parse is used up,
  // and the overwritten file is read.
  frames.removeSpriteFrames();
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist", "hero/sheet.pvr.ccz"));
  EXPECT_TRUE(frames.hasSpriteFrame("late.png")) << "a prepared sheet serves one add only";
}

TEST_F(SpriteFrameCacheTest, APreparedSheetThatCannotBeReadFailsItsAddWithOneReason) {
  assets.writeText("bad/garbage.plist", "<plist><dict><key>frames</key>");
  const RefPtr<Texture2D> texture = Texture2D::create(solidImage(64, 32, {2, 2, 2, 255}));
  for (const char* plist : {"bad/garbage.plist", "bad/missing.plist"}) {
    ::testing::internal::CaptureStderr();
    // The capture spans the preparation, the wait and the add, so a reason given at any of these
    // stages counts towards the single one allowed.
    frames.prepareSpriteFramesAsync(plist);
    textures.waitForAsyncLoads();
    harness.runFrames(1);
    EXPECT_FALSE(frames.addSpriteFramesWithFile(plist, texture.get())) << plist;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(plist), std::string::npos) << said;
    // The first and last place of the name are equal only if it occurs once. The check before this
    // one is needed too, because with no match both searches return npos and would also be equal.
    EXPECT_EQ(said.find(plist), said.rfind(plist)) << plist << " is said once: " << said;
  }
  EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, TheCachesAreEmptyAfterAReset) {
  ASSERT_TRUE(frames.addSpriteFramesWithFile("hero/sheet.plist"));
  // Even an empty animation counts as an entry, so all three caches hold something before the
  // reset.
  AnimationCache::getInstance()->addAnimation(Animation::create(), "a");
  Director::getInstance()->reset();
  EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
  EXPECT_EQ(textures.getTextureCount(), 0u);
  EXPECT_EQ(AnimationCache::getInstance()->getAnimationCount(), 0u);
}

}  // namespace
}  // namespace engine::graphics_test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// Six frames "run_1.png" … "run_6.png", 8 × 8 pixels side by side.
class AnimationTest : public GraphicsTest {
 protected:
  // Both files have to be written before the sheet is loaded, and the sprite joins the running
  // scene so that its actions are stepped.
  void SetUp() override {
    std::vector<SheetFrame> sheet;
    for (int i = 1; i <= 6; ++i)
      sheet.push_back({"run_" + std::to_string(i) + ".png", (i - 1) * 8, 0, 8, 8});
    assets.writePng("a/run.png", solidImage(48, 8, {255, 255, 255, 255}));
    assets.writeText("a/run.plist", sheetPlist("run.png", sheet, 48, 8));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("a/run.plist"));
    harness.runEmptyScene()->addChild(sprite);
  }

  // Takes a number from 1 to 6 and returns the cache's own pointer without a reference; callers
  // that store it wrap it in a RefPtr.
  static SpriteFrame* frame(int i) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName("run_" + std::to_string(i) +
                                                                 ".png");
  }
  static RefPtr<Animation> frames(int count, float delay) {
    RefVector<SpriteFrame> list;
    for (int i = 1; i <= count; ++i) list.pushBack(RefPtr<SpriteFrame>(frame(i)));
    return Animation::createWithSpriteFrames(list, delay);
  }
  // The game's rule for named animations: build once, then reuse.
  static Animation* cachedAnimation(const std::string& name, int count) {
    // The count matters only on the first call for a name; later calls return the stored animation
    // whatever count they pass.
    AnimationCache& cache = *AnimationCache::getInstance();
    if (!cache.getAnimation(name)) cache.addAnimation(frames(count, 0.1f), name);
    return cache.getAnimation(name);
  }
  // Which of the six frames the sprite shows after each of `count` frames (0: none).
  std::vector<int> shownOver(int count) {
    // Runs one game frame at a time and compares frame pointers, which works because the cache
    // hands out the same object for a name. Entry k is the picture after game frame k + 1, so
    // shown[5] belongs to frame 6.
    std::vector<int> shown;
    for (int f = 0; f < count; ++f) {
      harness.runFrames(1);
      int index = 0;
      for (int i = 1; i <= 6; ++i) {
        if (sprite->getSpriteFrame() == frame(i)) index = i;
      }
      shown.push_back(index);
    }
    return shown;
  }

  // Created after the harness, which is a member of the base class, and released before it.
  RefPtr<Sprite> sprite = Sprite::create();
};

TEST_F(AnimationTest, RepeatForeverCyclesFramesEveryTenthOfASecond) {
  sprite->runAction(RepeatForever::create(Animate::create(frames(6, 0.1f))));
  // One cycle is 36 game frames, so 80 frames cover two full wraps and part of a third: frame 36
  // is back at picture 1 and frame 80 shows picture 2.
  const std::vector<int> shown = shownOver(80);
  for (int f = 1; f <= 80; ++f) {
    // Frame f of the game ends at f / 60 s: picture (f / 6) mod 6, from the first on.
    EXPECT_EQ(shown[f - 1], (f / 6) % 6 + 1) << "at game frame " << f;
  }
}

TEST_F(AnimationTest, EachRoundShowsItsFirstPictureAgainWhateverWasShownMeanwhile) {
  // A loop of one picture changes nothing within a round; at each new round
  // it puts its picture back, over one the game set in between.
  sprite->runAction(RepeatForever::create(Animate::create(frames(1, 0.1f))));
  harness.runFrames(1);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(1));
  sprite->setSpriteFrame(frame(4));
  harness.runFrames(4);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(4)) << "within the round";
  harness.runFrames(2);  // 0.1 s: the second round begins
  EXPECT_EQ(sprite->getSpriteFrame(), frame(1));
}

TEST_F(AnimationTest, DurationAndTimingInASequence) {
  RefPtr<Animation> three = frames(3, 0.1f);
  three->setLoops(2);
  EXPECT_FLOAT_EQ(three->getDuration(), 0.3f) << "one pass";
  RefPtr<Animate> animate = Animate::create(three);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f) << "frames × delay × loops";

  std::uint64_t calledOn = 0;
  sprite->runAction(Sequence::create(
      animate, CallFunc::create([&] { calledOn = harness.director().getTotalFrames(); })));
  const std::vector<int> shown = shownOver(40);
  EXPECT_EQ(calledOn, 36u) << "0.6 s of frames, exactly";
  // Frame 6 is at 0.1 s, where the second picture begins. Frame 18, at 0.3 s, opens the second
  // pass, and frame 40 lies after the end at frame 36.
  EXPECT_EQ(shown[5], 2);
  EXPECT_EQ(shown[17], 1) << "the second pass starts over";
  EXPECT_EQ(shown[39], 3) << "the last frame stays";
}

TEST_F(AnimationTest, AnAnimationStartedFromACallbackShowsItsFirstFrameAtOnce) {
  // A callback at 0.1 s starts the six frames over an older two-frame walk
  // that it leaves running and that steps after it in the same frame.
  sprite->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                       // The delay ends on game frame 6, the same frame in which
                                       // the walk is due to change from picture 5 to picture 6.
                                       // Picture 1 must win there and stay until frame 12, when
                                       // the walk ends and picture 2 takes over.
                                       self->runAction(Animate::create(frames(6, 0.1f)));
                                     })));
  RefVector<SpriteFrame> walk;
  walk.pushBack(RefPtr<SpriteFrame>(frame(5)));
  walk.pushBack(RefPtr<SpriteFrame>(frame(6)));
  sprite->runAction(Animate::create(Animation::createWithSpriteFrames(walk, 0.1f)));
  EXPECT_EQ(shownOver(13), (std::vector<int>{5, 5, 5, 5, 5, 1, 1, 1, 1, 1, 1, 2, 2}))
      << "the first frame shows in the callback's own frame and lasts its full 0.1 s";
}

TEST_F(AnimationTest, TheCachedAnimationKeepsItsFirstFrameCountAndTakesANewDelay) {
  Animation* first = cachedAnimation("hero1_die3", 4);
  EXPECT_EQ(cachedAnimation("hero1_die3", 6), first);
  EXPECT_EQ(first->getFrameCount(), 4u) << "the first frame count for a name stays";

  // Made while the delay is still 0.1 s, so it keeps 4 × 0.1 = 0.4 s, while the one made after the
  // change gets 4 × 0.15 = 0.6 s.
  RefPtr<Animate> before = Animate::create(first);
  first->setDelayPerUnit(0.15f);
  RefPtr<Animate> after =
      Animate::create(AnimationCache::getInstance()->getAnimation("hero1_die3"));
  EXPECT_FLOAT_EQ(before->getDuration(), 0.4f) << "an Animate keeps what it was made with";
  EXPECT_FLOAT_EQ(after->getDuration(), 0.6f);

  sprite->runAction(after);
  const std::vector<int> shown = shownOver(20);
  EXPECT_EQ(shown[7], 1) << "game frame 8 is at 0.133 s: still the first picture";
  EXPECT_EQ(shown[8], 2) << "game frame 9 is at 0.15 s";
  // Game frame 17 is at 0.283 s, before the change due at 0.3 s, and frame 18 falls exactly on it.
  EXPECT_EQ(shown[16], 2);
  EXPECT_EQ(shown[17], 3);
}

TEST_F(AnimationTest, AFrameAddedLaterJoinsOnlyTheAnimatesMadeAfterIt) {
  RefPtr<Animation> animation = frames(2, 0.1f);
  RefPtr<Animate> before = Animate::create(animation);
  animation->addSpriteFrame(RefPtr<SpriteFrame>(frame(3)));
  RefPtr<Animate> after = Animate::create(animation);
  EXPECT_EQ(animation->getFrameCount(), 3u);

  sprite->runAction(RepeatForever::create(before));
  // Frame f ends at f / 60 s: two pictures of 0.1 s, round and round.
  const std::vector<int> shown = shownOver(18);
  EXPECT_EQ(shown[5], 2);
  EXPECT_EQ(shown[11], 1) << "the second round begins at 0.2 s with the first picture";
  sprite->stopAllActions();
  sprite->runAction(after);
  EXPECT_EQ(shownOver(14)[13], 3);
}

TEST_F(AnimationTest, CloneReplaysOnAnotherSprite) {
  RefPtr<Animate> animate = Animate::create(frames(2, 0.1f));
  RefPtr<Sprite> other = Sprite::create();
  harness.director().getRunningScene()->addChild(other);
  sprite->runAction(animate);
  other->runAction(animate->clone());
  // Seven frames are 0.117 s, past the first change at 0.1 s and before the end at 0.2 s, so both
  // sprites have to be on their second picture.
  harness.runFrames(7);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(2));
  EXPECT_EQ(other->getSpriteFrame(), frame(2));
}

TEST_F(AnimationTest, EmptyAnimationsAndMissingFramesShowNothingWithoutCrashing) {
  sprite->setSpriteFrame(RefPtr<SpriteFrame>(frame(5)));
  RefPtr<Animate> empty = Animate::create(Animation::create());
  EXPECT_EQ(empty->getDuration(), 0.0f);
  // An action of zero length uses up no time, so a repeat that looped until the frame's time was
  // spent would never return.
  sprite->runAction(RepeatForever::create(empty));
  sprite->runAction(Animate::create(nullptr));
  harness.runFrames(3);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(5)) << "an animation with no frames does nothing";
  // Clears the endless repeat, so that only the animation with the gap acts on the sprite from
  // here on.
  sprite->stopAllActions();

  // A name missing from the cache leaves an empty slot: nothing shows then,
  // and the timing stays as if the frame were there.
  RefPtr<Animation> gap = Animation::createWithSpriteFrames(
      std::vector<RefPtr<SpriteFrame>>{frame(1), nullptr, frame(3)}, 0.1f);
  sprite->runAction(Animate::create(gap));
  // The three slots last six frames each: picture 1 until frame 5, nothing from frame 6 to 11, and
  // picture 3 from frame 12 on.
  const std::vector<int> shown = shownOver(18);
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[6], 0);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(3));
}

}  // namespace
}  // namespace engine::graphics_test

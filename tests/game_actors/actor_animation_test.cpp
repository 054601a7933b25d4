/*
 * Checks which animation frame an actor shows over time, which way it is mirrored and how many
 * actions it has running. The tests set the state, facing or combo step on the hero of a
 * TestBattle, call one of its animation methods and let the harness advance time. Frames are
 * compared by pointer with those in the sprite frame cache. Animations run at 0.1 s a frame, so
 * the waits are chosen to fall inside a known frame.
 */
#include <gtest/gtest.h>

#include "actor_test_support.h"
#include "engine/core/action_move.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite_frame.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/hero.h"

namespace {

using actors_test::cachedFrame;
using actors_test::TestBattle;

class ActorAnimationTest : public ::testing::Test {
 protected:
  Hero& hero() const { return *battle.world().hero; }
  engine::SpriteFrame* shown() const { return hero().getSpriteFrame(); }

  // Runs the map alone, without the battle layer on stage; the hero is a child of the map, so its
  // actions still advance.
  TestBattle battle{false};
};

TEST_F(ActorAnimationTest, FreshHeroStandsOnceThenOnlyWhenItsStatePairChanges) {
  auto fresh = Hero::create(1);
  EXPECT_EQ(fresh->getState(), WALK);
  EXPECT_EQ(fresh->lastState, WALK);
  EXPECT_EQ(fresh->dir, UP);
  EXPECT_EQ(fresh->lastDir, UP_LEFT);
  EXPECT_EQ(fresh->moveVec, engine::Vec2(0.0f, 1.0f));
  EXPECT_EQ(fresh->getScaleX(), 4.0f / 3.0f);
  EXPECT_EQ(fresh->getScaleY(), 1.3333334f);
  EXPECT_EQ(fresh->getSpriteFrame(), cachedFrame("hero1_zhan1_1.png"));

  // The fixture's hero had its first idle() at assembly: stand, looping.
  EXPECT_EQ(hero().lastState, WALK);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
  // At 0.35 s three frames of 0.1 s have passed and the fourth is showing.
  battle.harness.runSeconds(0.35);
  EXPECT_EQ(shown(), cachedFrame("hero1_zhan1_4.png"));

  // WALK → IDLE restarts it (without stopping what runs: the caller does that).
  hero().setState(IDLE);
  hero().idle();
  EXPECT_EQ(hero().lastState, IDLE);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 2u);

  // IDLE / IDLE: already standing, nothing new starts.
  hero().stopAllActions();
  hero().idle();
  EXPECT_EQ(hero().getNumberOfRunningActions(), 0u);

  // The stand animation loops seamlessly at 0.1 s a frame.
  hero().lastState = WALK;
  hero().idle();
  // Half a frame past the end of a loop, so the first picture is back without a gap.
  battle.harness.runSeconds(1.05);
  EXPECT_EQ(shown(), cachedFrame("hero1_zhan1_1.png"));
}

TEST_F(ActorAnimationTest, FacingPicksTheVariantAndMirrorsTheLeftOnes) {
  struct Case {
    DIR dir;
    const char* firstFrame;
    float scaleX;
  };
  const Case cases[] = {
      {UP, "hero1_shang1_1.png", 1.0f},    {UP_RIGHT, "hero1_shang2_1.png", 1.0f},
      {RIGHT, "hero1_shang3_1.png", 1.0f}, {DOWN_RIGHT, "hero1_shang4_1.png", 1.0f},
      {DOWN, "hero1_shang5_1.png", 1.0f},  {DOWN_LEFT, "hero1_shang4_1.png", -1.0f},
      {LEFT, "hero1_shang3_1.png", -1.0f}, {UP_LEFT, "hero1_shang2_1.png", -1.0f},
  };
  for (const auto& c : cases) {
    hero().stopAllActions();
    hero().dir = c.dir;
    // A hit sets the horizontal scale to 1 or −1 but leaves the vertical one at 4/3, unlike a
    // fresh hero, which has 4/3 on both axes.
    hero().beInjured();
    battle.harness.runFrames(1);
    EXPECT_EQ(shown(), cachedFrame(c.firstFrame)) << "dir " << c.dir;
    EXPECT_EQ(hero().getScaleX(), c.scaleX) << "dir " << c.dir;
    EXPECT_EQ(hero().getScaleY(), 1.3333334f);
  }
  // The hit animation plays once: six frames, then it is done.
  battle.harness.runSeconds(0.6);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 0u);
  // The last case faced UP_LEFT, so the frame left showing is the sixth of variant 2.
  EXPECT_EQ(shown(), cachedFrame("hero1_shang2_6.png"));
}

TEST_F(ActorAnimationTest, TheFirstFrameCountCachedForANameStays) {
  // The name alone is the cache key: the second call asks for 8 frames but gets the animation of 3
  // already stored.
  GBaseSprite::getAnimate("npc7_pao2", 3);
  GBaseSprite::getAnimate("npc7_pao2", 8);
  auto* cache = engine::AnimationCache::getInstance();
  ASSERT_NE(cache->getAnimation("npc7_pao2"), nullptr);
  EXPECT_EQ(cache->getAnimation("npc7_pao2")->getFrameCount(), 3u);
  EXPECT_EQ(cache->getAnimation("npc7_pao2")->getDelayPerUnit(), 0.1f);

  // Attacks are built fresh every time and never cached.
  auto first = GBaseSprite::getAttackAnimate("hero2_gongd2", 6);
  auto second = GBaseSprite::getAttackAnimate("hero2_gongd2", 6);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->getFrameCount(), 6u);
  EXPECT_EQ(cache->getAnimation("hero2_gongd2"), nullptr);
}

TEST_F(ActorAnimationTest, MissingFramesKeepTheirSlots) {
  // A name the sheets lack plays nothing but keeps its length in time.
  auto animation = GBaseSprite::getAttackAnimate("hero9_gonga1", 4);
  EXPECT_EQ(animation->getFrameCount(), 4u);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
}

TEST_F(ActorAnimationTest, HeroTwoAtComboStepFourFacingUpLeft) {
  hero().changeHero(2);
  hero().stopAllActions();
  // Step 4 selects the action word gongd, and UP_LEFT selects variant 2 mirrored, which together
  // give hero2_gongd2 and a scale of −1.
  hero().attackIndex = 4;
  hero().dir = UP_LEFT;
  hero().playAttack();
  EXPECT_EQ(hero().getScaleX(), -1.0f);
  battle.harness.runFrames(1);
  EXPECT_EQ(shown(), cachedFrame("hero2_gongd2_1.png"));
  // Six frames last 0.6 s. After one harness frame and 0.5 s the sixth picture is up and the
  // action still running; another 0.1 s takes it past the end.
  battle.harness.runSeconds(0.5);
  EXPECT_EQ(shown(), cachedFrame("hero2_gongd2_6.png"));
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
  battle.harness.runSeconds(0.1);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 0u);
  EXPECT_EQ(hero().lastState, WALK);
}

TEST_F(ActorAnimationTest, ActorsWithoutAttackArtPlayNoAttack) {
  Hero& h = hero();
  h.stopAllActions();
  // Turning the hero into an npc of kind 5 gives an attack frame count of 0, and then no action
  // may start.
  h.typeName = "npc";
  h.kind = 5;
  h.playAttack();
  EXPECT_EQ(h.getNumberOfRunningActions(), 0u);
}

}  // namespace

/*
 * Checks the actors' pure rules without a scene: angle to facing, facing to animation name, frame
 * counts, enemy turns, spawn points and the enemy area. Most tests are tables of inputs with exact
 * results, chosen at the edges of each range. Rules that need random numbers take a draw function,
 * which the tests replace with a scripted list and a counter of the draws used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/actors/actor_animation_names.h"
#include "game/actors/angles.h"
#include "game/actors/enemy_wander.h"
#include "scripted_draws.h"

namespace {

struct AngleCase {
  float angle;
  DIR expected;
};

TEST(ChangeDirTest, EveryRangeWithItsInclusiveAndExclusiveBounds) {
  // Each facing covers 45 degrees, with the lower bound included and the upper one not: 22.5 is
  // UP_RIGHT and 67.5 is already UP. LEFT wraps round the end of the scale, from 157.5 upwards and
  // below −157.5, while −157.5 itself is DOWN_LEFT. Values just past 180 must be LEFT too, because
  // angleDegrees returns one for a vector pointing straight left.
  const AngleCase cases[] = {
      {180.0f, LEFT},        {180.0000153f, LEFT},  {157.5f, LEFT},
      {-180.0f, LEFT},       {-157.50002f, LEFT},   {-180.0000153f, LEFT},
      {112.5f, UP_LEFT},     {157.49998f, UP_LEFT}, {67.5f, UP},
      {112.49999f, UP},      {90.0000076f, UP},     {22.5f, UP_RIGHT},
      {67.49999f, UP_RIGHT}, {-22.5f, RIGHT},       {0.0f, RIGHT},
      {22.499998f, RIGHT},   {-67.5f, DOWN_RIGHT},  {-22.500002f, DOWN_RIGHT},
      {-112.5f, DOWN},       {-90.0000076f, DOWN},  {-67.50001f, DOWN},
      {-157.5f, DOWN_LEFT},  {-135.0f, DOWN_LEFT},  {-112.50001f, DOWN_LEFT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dirForAngle(c.angle), c.expected) << "angle " << c.angle;
  }
}

TEST(AnimationNamingTest, VariantAndMirrorByFacing) {
  struct Case {
    DIR dir;
    int variant;
    bool mirrored;
  };
  // Five variants serve eight facings: the three left ones reuse the art of their right
  // counterparts, flipped.
  const Case cases[] = {
      {UP, 1, false},   {UP_RIGHT, 2, false}, {RIGHT, 3, false}, {DOWN_RIGHT, 4, false},
      {DOWN, 5, false}, {DOWN_LEFT, 4, true}, {LEFT, 3, true},   {UP_LEFT, 2, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(variantForDir(c.dir), c.variant) << "dir " << c.dir;
    EXPECT_EQ(isMirroredDir(c.dir), c.mirrored) << "dir " << c.dir;
  }
  EXPECT_EQ(animationName("hero1", "zhan", UP), "hero1_zhan1");
  EXPECT_EQ(animationName("npc7", "pao", RIGHT), "npc7_pao3");
  EXPECT_EQ(animationName("hero2", attackActionWord(3), DOWN_RIGHT), "hero2_gongc4");
  EXPECT_EQ(animationName("hero2", attackActionWord(4), UP_LEFT), "hero2_gongd2");
  EXPECT_EQ(animationName("npc16", "die", DOWN_LEFT), "npc16_die4");
}

TEST(AnimationNamingTest, FrameCountsByTypeAndKind) {
  struct Case {
    const char* what;
    int actual;
    int expected;
  };
  // A count of 0 means there is no such animation, as for an unknown type or an npc without an
  // attack. For hero 2 the attack count also depends on the combo step, the last argument.
  const Case cases[] = {
      {"hero walk", walkFrameCount("hero", 2), 10},
      {"npc3 walk", walkFrameCount("npc", 3), 4},
      {"npc4 walk", walkFrameCount("npc", 4), 6},
      {"npc16 walk", walkFrameCount("npc", 16), 10},
      {"npc7 walk", walkFrameCount("npc", 7), 8},
      {"other type walk", walkFrameCount("coin", 1), 0},
      {"hero1 attack", attackFrameCount("hero", 1, 4), 6},
      {"hero2 attack a", attackFrameCount("hero", 2, 1), 5},
      {"hero2 attack b", attackFrameCount("hero", 2, 2), 5},
      {"hero2 attack c", attackFrameCount("hero", 2, 3), 6},
      {"hero2 attack d", attackFrameCount("hero", 2, 4), 6},
      {"hero2 attack e", attackFrameCount("hero", 2, 5), 7},
      {"hero3 attack", attackFrameCount("hero", 3, 1), 15},
      {"npc2 attack", attackFrameCount("npc", 2, 1), 14},
      {"npc12 attack", attackFrameCount("npc", 12, 1), 16},
      {"npc5 has no attack", attackFrameCount("npc", 5, 1), 0},
      {"npc8 die", dieFrameCount(8), 6},
      {"npc14 die", dieFrameCount(14), 6},
      {"npc9 die", dieFrameCount(9), 7},
      {"npc16 die", dieFrameCount(16), 7},
      {"npc15 die", dieFrameCount(15), 10},
      {"npc1 die", dieFrameCount(1), 8},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(AnglesTest, TheGameDivisorMakesAnglesSlightlyLarger) {
  // Exact float results: these are what the facings and the joystick see.
  EXPECT_EQ(angleDegrees({1.0f, 0.0f}), 0.0f);
  // 90.0000076 is the next float above 90, and 180.0000153 the next above 180, so even the
  // smallest change in the arithmetic fails these comparisons.
  EXPECT_EQ(angleDegrees({0.0f, 1.0f}), 90.0000076f);
  EXPECT_EQ(angleDegrees({-1.0f, 0.0f}), 180.0000153f);
  EXPECT_GT(angleDegrees({-1.0f, 0.0f}), 180.0f);
  EXPECT_EQ(angleDegrees({0.0f, -1.0f}), -90.0000076f);
  EXPECT_EQ(angleDegrees(engine::Vec2(-1.0f, -1.0f).getNormalized()), -135.0f);
  // A zero vector has no direction; it yields 0, which dirForAngle reads as RIGHT.
  EXPECT_EQ(angleDegrees({0.0f, 0.0f}), 0.0f);

  const engine::Vec2 left = unitVectorForDegrees(180.0f);
  EXPECT_FLOAT_EQ(left.x, -1.0f);
  EXPECT_NEAR(left.y, 0.0f, 1e-6f);
}

TEST(EnemyTurnTest, TurnsWrapAtPlusMinus180) {
  struct Case {
    float from;
    std::vector<long> draws;  // d draw, then side draw
    float expected;
  };
  // The size of a turn is the first draw % 30 plus 20, so 20 to 49 degrees; an odd second draw
  // adds it and an even one subtracts it. From 170, draws 10 and 1 give 170 + 30 = 200, which
  // wraps to −160.
  const Case cases[] = {
      {170.0f, {10, 1}, -160.0f},       // +30 passes 180
      {-175.0f, {0, 0}, 165.0f},        // −20 passes −180
      {160.0f, {30, 3}, 180.0f},        // +20 lands exactly on 180: kept
      {-160.0f, {29, 2}, 151.0f},       // −49, the largest turn
      {0.0f, {2147483647L, 1}, 27.0f},  // the largest draw: 2147483647 % 30 = 7
  };
  for (const auto& c : cases) {
    auto used = std::make_shared<std::size_t>(0);
    EXPECT_EQ(turnedAngle(c.from, scriptedDraws(c.draws, used)), c.expected) << "from " << c.from;
    // Exactly two draws may be used, since a further one would shift every later result taken from
    // the same sequence.
    EXPECT_EQ(*used, 2u);
  }
  EXPECT_EQ(dirForAngle(turnedAngle(160.0f, scriptedDraws({0, 1}))), LEFT);
}

TEST(SpawnPointTest, SidesAndTheirExtremes) {
  struct Case {
    std::vector<long> draws;  // side, half, offset
    engine::Vec2 expected;
  };
  // Side % 4 picks the edge. The point then lies offset units from the middle of that edge, in the
  // direction the half draw selects. On side 0 the offset is reduced by 1110 and half 1 gives 810
  // + 1109 = 1919, half 0 gives 810 − 1109 = −299. Sides 1 and 3 use 1440 and 1740 in the same
  // way: 3479 % 1740 = 1739 gives 3179.
  const Case cases[] = {
      {{0, 1, 0}, {-300.0f, 810.0f}},     {{0, 0, 1109}, {-300.0f, -299.0f}},
      {{4, 1, 1109}, {-300.0f, 1919.0f}},  // draws are reduced: 4 % 4 is side 0
      {{2, 0, 2219}, {3180.0f, -299.0f}}, {{2, 1, 1109}, {3180.0f, 1919.0f}},
      {{1, 0, 1739}, {-299.0f, -300.0f}}, {{1, 1, 1739}, {3179.0f, -300.0f}},
      {{3, 0, 1739}, {-299.0f, 1920.0f}}, {{3, 1, 3479}, {3179.0f, 1920.0f}},
      {{3, 1, 1740}, {1440.0f, 1920.0f}},  // 1740 % 1740 = 0
  };
  for (const auto& c : cases) {
    auto used = std::make_shared<std::size_t>(0);
    const engine::Vec2 p = spawnPointFromDraws(scriptedDraws(c.draws, used));
    EXPECT_EQ(p, c.expected) << "draws " << c.draws[0] << "," << c.draws[1] << "," << c.draws[2];
    EXPECT_EQ(*used, 3u);
    // Spawn points lie exactly on the border, so they are accepted only because the bounds are
    // inclusive.
    EXPECT_TRUE(insideEnemyBounds(p));
  }
}

TEST(EnemyBoundsTest, BoundsAreInclusive) {
  EXPECT_TRUE(insideEnemyBounds({3180.0f, 0.0f}));
  EXPECT_TRUE(insideEnemyBounds({0.0f, -300.0f}));
  EXPECT_TRUE(insideEnemyBounds({-300.0f, 1920.0f}));
  // One point just beyond each edge of x −300..3180 and y −300..1920.
  EXPECT_FALSE(insideEnemyBounds({3180.001f, 0.0f}));
  EXPECT_FALSE(insideEnemyBounds({0.0f, -300.01f}));
  EXPECT_FALSE(insideEnemyBounds({-300.5f, 0.0f}));
  EXPECT_FALSE(insideEnemyBounds({0.0f, 1920.5f}));
}

}  // namespace

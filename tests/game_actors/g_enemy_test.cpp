/*
 * Checks an enemy's life on the map: its values by kind, where it enters and how it heads, its
 * straight walking legs, its recoil when hit, the strike back of kinds 2 and 12, and its death.
 * The fixture places enemies at known points and lets the harness run virtual time, so positions
 * and frames can be compared at chosen moments. Random turns are either replayed from a seed or
 * checked by their range. The blood bar is a separate node that must move along with its enemy,
 * hence the repeated checks of its offset.
 */
#include "game/actors/g_enemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actor_test_support.h"
#include "engine/graphics/animation_cache.h"
#include "engine/platform/random.h"
#include "engine/platform/recording_audio_backend.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/angles.h"
#include "game/actors/enemy_wander.h"
#include "game/shell/bg_music.h"

namespace {

using actors_test::cachedFrame;
using actors_test::TestBattle;

// Smallest turn between two headings, degrees, 0 … 180.
float headingGap(float a, float b) {
  // Both headings must lie within -180 … 180, so that one correction is enough: 170 and -160
  // differ by 330, which becomes 30.
  float gap = std::fabs(a - b);
  if (gap > 180.0f) gap = 360.0f - gap;
  return gap;
}

// One coordinate on an edge line is enough here; the other is not checked against the ends of that
// edge. The comparison is exact because the edge values are whole numbers that a float holds
// exactly.
bool onSpawnRectangle(engine::Vec2 p) {
  return p.x == -300.0f || p.x == 3180.0f || p.y == -300.0f || p.y == 1920.0f;
}

class GEnemyTest : public ::testing::Test {
 protected:
  // An enemy of `kind` on the map, walking.
  GEnemy& spawn(int kind) {
    // create has already hung the blood bar on the map, so just the enemy is added. The list keeps
    // a reference of its own, so the returned reference stays valid even if the enemy leaves the
    // map.
    auto enemy = GEnemy::create(kind);
    battle.world().tileMap->addChild(enemy);
    enemy->walk();
    enemies.pushBack(enemy);
    return *enemy;
  }
  // Puts `enemy` at `p` with its bar, facing along `heading` degrees.
  static void place(GEnemy& enemy, engine::Vec2 p, float heading) {
    // The enemy and its bar each run their own actions. Both must be stopped before they are
    // moved, or a leg still under way would carry them off again.
    enemy.stopAllActions();
    enemy.bloodBarLayer->stopAllActions();
    enemy.setPosition(p);
    enemy.bloodBarLayer->setPosition(p + engine::Vec2(0.0f, enemy.bodyHeight / 2.0f));
    enemy.moveAngle = heading;
    enemy.moveVec = unitVectorForDegrees(heading);
    enemy.changeDir(heading);
  }
  static void expectBarAbove(const GEnemy& enemy) {
    const engine::Vec2 offset = enemy.bloodBarLayer->getPosition() - enemy.getPosition();
    EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.y, enemy.bodyHeight / 2.0f, 1e-3f);
  }

  TestBattle battle{false};
  engine::RefVector<GEnemy> enemies;
};

TEST_F(GEnemyTest, ValuesByKind) {
  struct Case {
    int kind;
    int blood;
    int coinValue;
    float bodyHeight;
    int attack;
    int attackIndex;
  };
  // Kinds 2 and 12 are the ones here with an attack value and an attackIndex of 1; they are also
  // the kinds that strike back further down.
  const Case cases[] = {
      {1, 300, 4, 225.0f, 0, 0},     {2, 3200, 120, 430.0f, 400, 1}, {3, 100, 1, 250.0f, 0, 0},
      {4, 150, 2, 160.0f, 0, 0},     {9, 1500, 40, 320.0f, 0, 0},    {12, 2400, 80, 330.0f, 200, 1},
      {15, 5000, 200, 450.0f, 0, 0}, {16, 1, 10, 250.0f, 0, 0},
  };
  for (const auto& c : cases) {
    auto enemy = GEnemy::create(c.kind);
    EXPECT_EQ(enemy->spriteName, "npc" + std::to_string(c.kind));
    EXPECT_EQ(enemy->typeName, "npc");
    EXPECT_EQ(enemy->blood, c.blood) << "kind " << c.kind;
    EXPECT_EQ(enemy->maxBlood, c.blood) << "kind " << c.kind;
    EXPECT_EQ(enemy->coinValue, c.coinValue) << "kind " << c.kind;
    EXPECT_EQ(enemy->bodyHeight, c.bodyHeight) << "kind " << c.kind;
    EXPECT_EQ(enemy->attack, c.attack) << "kind " << c.kind;
    EXPECT_EQ(enemy->attackIndex, c.attackIndex) << "kind " << c.kind;
    EXPECT_EQ(enemy->speed, 80);
    EXPECT_EQ(enemy->getState(), WALK);
    EXPECT_EQ(enemy->getScaleX(), 1.3333334f);
    EXPECT_EQ(enemy->getSpriteFrame(), cachedFrame(enemy->spriteName + "_pao1_1.png"));
    EXPECT_EQ(enemy->bloodBarLayer->getParent(), battle.world().tileMap.get());
    EXPECT_EQ(enemy->bloodBar->getPercentage(), 100.0f);
    EXPECT_EQ(enemy->bloodBar->getMidpoint(), engine::Vec2(0.0f, 1.0f));
    EXPECT_EQ(enemy->bloodBar->getBarChangeRate(), engine::Vec2(1.0f, 0.0f));
    expectBarAbove(*enemy);
    // The bar hangs on the map although the enemy was never added to it, so it has to be taken off
    // by hand or the map would keep it.
    enemy->bloodBarLayer->removeFromParent();
  }
}

TEST_F(GEnemyTest, EntersOnTheRectangleHeadedOffTheCentreByTwentyToFortyNineDegrees) {
  const engine::Vec2 target(480.0f, 270.0f);
  for (long seed = 1; seed <= 40; ++seed) {
    // The draws, in the game's order: side, half, offset, turn, direction.
    engine::seedRandom(seed);
    const engine::Vec2 expectedStart = spawnPointFromDraws(lrand48Draw);
    const float towardsCentre = angleDegrees((target - expectedStart).getNormalized());
    const float expectedHeading = turnedAngle(towardsCentre, lrand48Draw);

    // Seeding again with the same number repeats the draws just used for the expected values, so
    // create must make the same draws in the same order to match.
    engine::seedRandom(seed);
    // Seeds 1 … 40 pass through all sixteen kinds at least twice: seed 15 gives kind 16, seed 16
    // gives kind 1.
    auto enemy = GEnemy::create(1 + static_cast<int>(seed % 16));
    EXPECT_EQ(enemy->getPosition(), expectedStart) << "seed " << seed;
    EXPECT_TRUE(onSpawnRectangle(enemy->getPosition()));
    EXPECT_EQ(enemy->moveAngle, expectedHeading) << "seed " << seed;
    const float gap = headingGap(enemy->moveAngle, towardsCentre);
    // The turn is 20 degrees plus a draw of 0 … 29, to either side, which gives 20 … 49. The small
    // margin is for float rounding in the angles.
    EXPECT_GE(gap, 20.0f - 1e-3f);
    EXPECT_LE(gap, 49.0f + 1e-3f);
    EXPECT_EQ(enemy->dir, dirForAngle(enemy->moveAngle));
    EXPECT_EQ(enemy->moveVec, unitVectorForDegrees(enemy->moveAngle));
    EXPECT_EQ(enemy->targetPos, target);
    enemy->bloodBarLayer->removeFromParent();
  }
}

TEST_F(GEnemyTest, LegsAreThreeHundredPointsInWholeSeconds) {
  engine::seedRandom(7);
  GEnemy& enemy = spawn(5);
  // Heading 0 points right, so the leg of 300 must end at x 1300 with y unchanged.
  place(enemy, {1000.0f, 800.0f}, 0.0f);
  enemy.walk();
  EXPECT_EQ(enemy.targetPos, engine::Vec2(1300.0f, 800.0f));
  battle.harness.runFrames(1);
  EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame("npc5_pao3_1.png"));

  // 300 / 80 = 3 s in integer division: 100 points a second.
  battle.harness.runSeconds(1.5 - 1.0 / 60);
  EXPECT_NEAR(enemy.getPositionX(), 1150.0f, 1e-2f);
  expectBarAbove(enemy);
  battle.harness.runSeconds(1.5);
  EXPECT_EQ(enemy.getPosition(), engine::Vec2(1300.0f, 800.0f));
  expectBarAbove(enemy);
  // The next leg turned by 20 … 49 degrees and started at once.
  const float turn = headingGap(enemy.moveAngle, 0.0f);
  EXPECT_GE(turn, 20.0f);
  EXPECT_LE(turn, 49.0f);
  // The new target counts from where the last leg ended, along the new direction.
  EXPECT_EQ(enemy.targetPos, engine::Vec2(1300.0f, 800.0f) + enemy.moveVec * 300.0f);
  battle.harness.runSeconds(1.5);
  expectBarAbove(enemy);

  // After a first hit the speed is 120 for good: 2 s legs.
  enemy.moveBack();
  EXPECT_EQ(enemy.speed, 120);
  place(enemy, {1000.0f, 800.0f}, 90.0f);
  enemy.walk();
  battle.harness.runSeconds(2.0);
  EXPECT_NEAR(enemy.getPositionX(), 1000.0f, 1e-3f);
  EXPECT_NEAR(enemy.getPositionY(), 1100.0f, 1e-3f);
  expectBarAbove(enemy);
}

TEST_F(GEnemyTest, TurnsWrapIntoTheHalfCircleAndSetTheFacing) {
  GEnemy& enemy = spawn(1);
  // The sums by hand: 170 + 30 = 200 wraps to -160, -175 - 20 = -195 wraps to 165, and 160 + 20 =
  // 180 stays 180, so the upper end belongs to the range.
  struct Case {
    float from;
    float to;
    DIR dir;
  };
  // The draws that give +30, −20 and +20 degrees.
  const Case cases[] = {{170.0f, -160.0f, LEFT}, {-175.0f, 165.0f, LEFT}, {160.0f, 180.0f, LEFT}};
  // The first number is added to 20 for the size of the turn; the second picks the side, 1 for
  // plus and 0 for minus.
  const long draws[][2] = {{10, 1}, {0, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    // Find a seed whose next two draws reduce to the wanted turn.
    long seed = 1;
    for (;; ++seed) {
      engine::seedRandom(seed);
      const long d = lrand48() % 30;
      const long side = lrand48() % 2;
      if (d == draws[i][0] && side == draws[i][1]) break;
    }
    // The search has used up the two draws it was looking for, so the seed is set again to let
    // changeMoveVec meet them.
    engine::seedRandom(seed);
    enemy.moveAngle = cases[i].from;
    enemy.changeMoveVec();
    EXPECT_EQ(enemy.moveAngle, cases[i].to) << "from " << cases[i].from;
    EXPECT_EQ(enemy.dir, cases[i].dir);
    EXPECT_EQ(enemy.moveVec, unitVectorForDegrees(cases[i].to));
  }
}

TEST_F(GEnemyTest, ASurvivingHitRecoilsThenWalksAwayFaster) {
  GEnemy& enemy = spawn(3);
  place(enemy, {1000.0f, 800.0f}, 0.0f);
  const engine::Vec2 heroAt(800.0f, 800.0f);  // to the left of the enemy
  enemy.setState(INJURED);
  // The vector points from the enemy to the hero: 800 - 1000 gives -200, or -1 as a unit vector.
  // injured faces the enemy along it and knocks it the opposite way.
  enemy.calculateVect(heroAt);
  EXPECT_EQ(enemy.moveVec, engine::Vec2(-1.0f, 0.0f));
  enemy.injured();
  battle.harness.runFrames(1);
  EXPECT_EQ(enemy.dir, LEFT);
  // LEFT uses the frames of number 3, the same as RIGHT, mirrored by a negative x scale.
  EXPECT_EQ(enemy.getScaleX(), -1.0f);
  EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame("npc3_shang3_1.png"));
  EXPECT_EQ(enemy.speed, 120);

  battle.harness.runSeconds(0.2 - 1.0 / 60);
  EXPECT_EQ(enemy.getPosition(), engine::Vec2(1000.0f, 800.0f));
  // Knocked 100 points away from the hero between 0.2 s and 0.4 s, its bar
  // with it all the way (the walk after the recoil would hide a bar that
  // stayed behind by putting it back).
  battle.harness.runSeconds(0.1);
  // Halfway through the 0.2 s knock, half of the 100 points are covered.
  EXPECT_NEAR(enemy.getPositionX(), 1050.0f, 1e-3f);
  expectBarAbove(enemy);
  battle.harness.runSeconds(0.1);
  EXPECT_NEAR(enemy.getPositionX(), 1100.0f, 1e-3f);
  expectBarAbove(enemy);
  EXPECT_EQ(enemy.getState(), WALK);
  // It turned its back on the hero, give or take 20 … 49 degrees.
  const float turn = headingGap(enemy.moveAngle, 0.0f);
  EXPECT_GE(turn, 20.0f - 1e-3f);
  EXPECT_LE(turn, 49.0f + 1e-3f);
  // A leg at speed 120 takes 2 s, so the enemy should now stand a full 300 points from where the
  // recoil left it.
  battle.harness.runSeconds(2.0);
  EXPECT_NEAR(enemy.getPosition().distance({1100.0f, 800.0f}), 300.0f, 1e-2f);
}

TEST_F(GEnemyTest, StrikingKindsStrikeBackOnTheirOwnClock) {
  struct Case {
    int kind;
    double walksAwayAt;
    int strikeFrames;
  };
  for (const Case c : {Case{2, 1.9, 14}, Case{12, 2.1, 16}}) {
    isBgMusic = true;
    // The effect list is compared whole, so the sounds of the previous kind must be cleared first.
    battle.audio->clear();
    GEnemy& enemy = spawn(c.kind);
    place(enemy, {1000.0f, 800.0f}, 0.0f);
    enemy.setState(INJURED);
    enemy.calculateVect({1000.0f, 600.0f});  // the hero is below
    const double start = battle.harness.elapsedSeconds();
    enemy.injured();
    // Times are counted from the hit, not from the last stop, so the small remainders of whole
    // frames do not add up from check to check.
    const auto runUntil = [&](double seconds) {
      battle.harness.runSeconds(start + seconds - battle.harness.elapsedSeconds());
    };
    runUntil(0.5 - 2.0 / 60);
    EXPECT_EQ(enemy.getState(), INJURED) << "kind " << c.kind;
    runUntil(0.5 + 1.0 / 60);
    EXPECT_EQ(enemy.getState(), ATTACK) << "kind " << c.kind;
    // Both kinds are expected to play npc2_hit.wav, kind 12 included.
    EXPECT_EQ(battle.effectFiles(), std::vector<std::string>{"music/sound/npc2_hit.wav"});
    const std::string strike = "npc" + std::to_string(c.kind) + "_gonga5_";
    // The strike starts at 0.5 s and shows a frame every 0.1 s. For kind 2 the 14th frame begins
    // at 1.8 s and is looked at in its middle, at 1.85 s; the strike ends at 0.5 + 1.4 = 1.9 s,
    // when the walk begins.
    runUntil(0.5 + 0.1 * (c.strikeFrames - 1) + 0.05);
    EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame(strike + std::to_string(c.strikeFrames) + ".png"))
        << "kind " << c.kind;
    runUntil(c.walksAwayAt - 2.0 / 60);
    EXPECT_EQ(enemy.getState(), ATTACK) << "kind " << c.kind;
    runUntil(c.walksAwayAt + 1.0 / 60);
    EXPECT_EQ(enemy.getState(), WALK) << "kind " << c.kind;
    EXPECT_GT(enemy.getPositionY(), 800.0f);  // knocked back and walking away upwards
  }
}

TEST_F(GEnemyTest, DeathPlaysTheDieAnimationAtAStatelierPace) {
  isBgMusic = true;
  GEnemy& enemy = spawn(8);
  place(enemy, {1000.0f, 800.0f}, 180.0f);
  // place has just faced the enemy along 180 degrees, so dir is set after it. DOWN_LEFT takes the
  // frames of number 4, mirrored.
  enemy.dir = DOWN_LEFT;
  enemy.setState(DEAD);
  enemy.death();
  EXPECT_EQ(enemy.lastState, DEAD);
  EXPECT_EQ(battle.effectFiles(), std::vector<std::string>{"music/sound/npc8_die.wav"});
  EXPECT_EQ(enemy.getScaleX(), -1.0f);
  auto* cached = engine::AnimationCache::getInstance()->getAnimation("npc8_die4");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->getFrameCount(), 6u);
  EXPECT_EQ(cached->getDelayPerUnit(), 0.15f);

  // At 0.15 s a frame, 0.14 s still shows the first and 0.17 s the second. Six frames last 0.9 s,
  // and the last one stays on screen.
  battle.harness.runSeconds(0.14);
  EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame("npc8_die4_1.png"));
  battle.harness.runSeconds(0.03);
  EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame("npc8_die4_2.png"));
  battle.harness.runSeconds(0.9 - 0.17);
  EXPECT_EQ(enemy.getSpriteFrame(), cachedFrame("npc8_die4_6.png"));
  battle.harness.runFrames(2);
  // Once the animation is over nothing is left running, so the body lies still where it fell.
  EXPECT_EQ(enemy.getNumberOfRunningActions(), 0u);
  EXPECT_EQ(enemy.getPosition(), engine::Vec2(1000.0f, 800.0f));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actor_test_support.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/input/g_rocker.h"

namespace {

using actors_test::TestBattle;

const engine::Vec2 kRockerCenter{150.0f, 150.0f};

class BattleMovementTest : public ::testing::Test {
 protected:
  Hero& hero() const { return *battle.world().hero; }
  engine::Vec2 mapPosition() const { return battle.map().getPosition(); }
  void holdJoystick(engine::Vec2 towards) {
    battle.harness.touchDown(0, kRockerCenter);
    battle.harness.touchMove(0, kRockerCenter + towards * 100.0f);
  }

  // No map spawns, so that only the enemies a test adds are on the field.
  TestBattle battle{true, 0};
};

TEST_F(BattleMovementTest, HoldingRightScrollsFromTheFirstStepUntilTheMapEnds) {
  holdJoystick({1.0f, 0.0f});
  float lastX = hero().getPositionX();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    battle.harness.runFrames(1);
    const float x = hero().getPositionX();
    ASSERT_GE(x, lastX);
    ASSERT_LE(x - lastX, 8.0f);
    lastX = x;
    // The hero stays at the view's centre until the camera reaches the map's end.
    const float expectedMapX = x <= 2400.0f ? 480.0f - std::trunc(x) : -1920.0f;
    ASSERT_EQ(mapPosition().x, expectedMapX) << "hero at " << x;
    ASSERT_EQ(mapPosition().y, 0.0f);
    if (frame == 59) {
      // 8 points per 0.03 s tick: about 267 points a second.
      EXPECT_EQ(std::fmod(x - 480.0f, 8.0f), 0.0f);
      EXPECT_GE(x - 480.0f, 256.0f);
      EXPECT_LE(x - 480.0f, 272.0f);
    }
  }
  // Stopped by the right border at 2880 − width / 8.
  EXPECT_EQ(hero().getPositionX(), 2880.0f - 20.0f);
  EXPECT_EQ(hero().getPositionY(), 270.0f);
  EXPECT_EQ(hero().getState(), WALK);
  EXPECT_EQ(hero().dir, RIGHT);
}

TEST_F(BattleMovementTest, HoldingLeftWalksToTheEdgeWithoutScrolling) {
  holdJoystick({-1.0f, 0.0f});
  battle.harness.runSeconds(3.0);
  EXPECT_EQ(hero().getPositionX(), 20.0f);
  EXPECT_EQ(mapPosition(), engine::Vec2(0.0f, 0.0f));
  EXPECT_EQ(hero().dir, LEFT);
  EXPECT_EQ(hero().getScaleX(), -1.0f);
  // The bar group keeps the place the last step gave it, 125 points above.
  EXPECT_EQ(battle.world().heroBarLayer->getPositionY(), 395.0f);
}

TEST_F(BattleMovementTest, TheBorderKeepsTheHeroInsideTheField) {
  // The synthetic hero is 160 × 200 points: margins 20, 25 and, at the top, 50.
  struct Case {
    engine::Vec2 from;
    engine::Vec2 to;
  };
  const Case cases[] = {
      {{-5.0f, 300.0f}, {20.0f, 300.0f}},     {{20.0f, 300.0f}, {20.0f, 300.0f}},
      {{21.0f, 300.0f}, {21.0f, 300.0f}},     {{2870.0f, 300.0f}, {2860.0f, 300.0f}},
      {{2859.0f, 300.0f}, {2859.0f, 300.0f}}, {{500.0f, 1600.0f}, {500.0f, 1570.0f}},
      {{500.0f, 1569.5f}, {500.0f, 1569.5f}}, {{500.0f, 10.0f}, {500.0f, 25.0f}},
      {{3000.0f, -40.0f}, {2860.0f, 25.0f}},
  };
  for (const auto& c : cases) {
    hero().setPosition(c.from);
    battle.world().limitHeroBorder();
    EXPECT_EQ(hero().getPosition(), c.to) << "from " << c.from.x << "," << c.from.y;
  }
}

TEST_F(BattleMovementTest, TheCameraCentresTheHeroWithinTheMapsExtent) {
  struct Case {
    engine::Vec2 hero;
    engine::Vec2 map;
  };
  const Case cases[] = {
      {{100.0f, 100.0f}, {0.0f, 0.0f}},           {{480.0f, 270.0f}, {0.0f, 0.0f}},
      {{1000.7f, 600.9f}, {-520.0f, -330.0f}},    {{479.9f, 1000.0f}, {0.0f, -730.0f}},
      {{2400.0f, 1350.0f}, {-1920.0f, -1080.0f}}, {{2400.9f, 1350.9f}, {-1920.0f, -1080.0f}},
      {{2860.0f, 1570.0f}, {-1920.0f, -1080.0f}}, {{1500.0f, 1400.0f}, {-1020.0f, -1080.0f}},
  };
  for (const auto& c : cases) {
    hero().setPosition(c.hero);
    battle.world().setViewPointByHero();
    EXPECT_EQ(mapPosition(), c.map) << "hero at " << c.hero.x << "," << c.hero.y;
  }
}

TEST_F(BattleMovementTest, ReleasingStopsTheWalkButNotAnAttack) {
  holdJoystick({0.0f, 1.0f});
  battle.harness.runSeconds(0.5);
  EXPECT_EQ(hero().getState(), WALK);
  battle.harness.touchUp(0, kRockerCenter);
  battle.harness.runSeconds(0.04);
  EXPECT_EQ(hero().getState(), IDLE);
  EXPECT_EQ(hero().lastState, IDLE);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);  // the stand animation only
  const float y = hero().getPositionY();
  battle.harness.runSeconds(0.5);
  EXPECT_EQ(hero().getPositionY(), y);

  // An attack in progress keeps its state and animation when the stick is let go.
  holdJoystick({0.0f, 1.0f});
  battle.harness.runSeconds(0.2);
  hero().setState(ATTACK);
  hero().attackMove();
  battle.harness.touchUp(0, kRockerCenter);
  battle.harness.runSeconds(0.1);
  EXPECT_EQ(hero().getState(), ATTACK);
  EXPECT_GE(hero().getNumberOfRunningActions(), 1u);
}

TEST_F(BattleMovementTest, WithoutTheTickTheJoystickMovesNothing) {
  battle.world().unschedule(&HelloWorld::heroMoveUpdate);
  holdJoystick({1.0f, 0.0f});
  battle.harness.runSeconds(1.0);
  EXPECT_EQ(hero().getPosition(), engine::Vec2(480.0f, 270.0f));
}

TEST_F(BattleMovementTest, LowerActorsAndTheirBarsDrawInFront) {
  HelloWorld& world = battle.world();
  world.addEnemy(3);
  world.addEnemy(7);
  world.addEnemy(16);
  GEnemy* high = world.enemyVect[0];
  GEnemy* low = world.enemyVect[1];
  GEnemy* creature = world.npc16Vect[0];
  high->stopAllActions();
  low->stopAllActions();
  creature->stopAllActions();
  high->setPosition(800.0f, 900.9f);
  low->setPosition(820.0f, 100.7f);
  creature->setPosition(900.0f, -40.5f);
  hero().setPosition(480.0f, 270.6f);
  battle.harness.runSeconds(0.05);

  EXPECT_EQ(high->getLocalZOrder(), -900);
  EXPECT_EQ(high->bloodBarLayer->getLocalZOrder(), -900);
  EXPECT_EQ(low->getLocalZOrder(), -100);
  EXPECT_EQ(low->bloodBarLayer->getLocalZOrder(), -100);
  EXPECT_EQ(creature->getLocalZOrder(), 40);  // −(−40.5) truncated toward zero
  EXPECT_EQ(creature->bloodBarLayer->getLocalZOrder(), 40);
  EXPECT_EQ(hero().getLocalZOrder(), -270);
  EXPECT_EQ(world.heroBarLayer->getLocalZOrder(), -270);

  // The map draws children in z-order: the lower enemy after (in front of) the higher.
  const auto position = [&](const engine::Node* node) {
    const auto& children = world.tileMap->getChildren();  // sorted on demand
    return std::find(children.begin(), children.end(), node) - children.begin();
  };
  EXPECT_LT(position(high), position(low));
  EXPECT_LT(position(high->bloodBarLayer.get()), position(low));
  EXPECT_LT(position(low), position(creature));

  // Moving down the screen brings an enemy and its bar forward.
  high->setPosition(800.0f, -100.0f);
  battle.harness.runSeconds(0.05);
  EXPECT_GT(position(high), position(creature));
  EXPECT_GT(position(high->bloodBarLayer.get()), position(creature));
}

}  // namespace

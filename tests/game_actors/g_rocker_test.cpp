/*
 * Drives an on-screen joystick with simulated touches in a running scene and checks what the game
 * reads from it: the held flag, the stick point, the angle, the unit direction and the distance
 * from the centre. A touch that begins inside the circle starts a hold, moves drag the point,
 * clamped to the radius, and a lift or cancel returns it to the centre. The visible knob trails
 * that point on a scheduled update, so checks on the knob need frames to run first, while checks
 * on the point do not.
 */
#include "game/input/g_rocker.h"

#include <gtest/gtest.h>

#include "actor_test_support.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/testing/engine_harness.h"
#include "game/battle/battle_constants.h"

namespace {

using actors_test::cachedFrame;

const engine::Vec2 kCenter{150.0f, 150.0f};
constexpr float kRadius = 110.0f;

class GRockerTest : public ::testing::Test {
 protected:
  // The frames are added before the joystick is created because its base shows them, and the scene
  // must be running before touches are sent.
  GRockerTest() {
    actors_test::addInterfaceFrames();
    scene = engine::Scene::create();
    rocker = GRocker::create(kCenter, kRadius);
    scene->addChild(rocker, 1, kRockerTag);
    harness.runScene(scene);
  }

  // Not the opposite of looksHeld: a half-finished change, such as a hidden knob whose update is
  // still scheduled, fails both.
  bool looksIdle() const {
    return !rocker->knobSprite->isVisible() &&
           rocker->baseSprite->getSpriteFrame() == cachedFrame("fangxiang001.png") &&
           !rocker->isScheduled(&GRocker::setPositionUpdate);
  }
  bool looksHeld() const {
    return rocker->knobSprite->isVisible() &&
           rocker->baseSprite->getSpriteFrame() == cachedFrame("fangxiang002.png") &&
           rocker->isScheduled(&GRocker::setPositionUpdate);
  }

  // Declared first, so it is built before the scene and joystick and destroyed after them.
  engine::testing::EngineHarness harness;
  engine::RefPtr<engine::Scene> scene;
  engine::RefPtr<GRocker> rocker;
};

TEST_F(GRockerTest, StartsIdleAtItsCentre) {
  EXPECT_FALSE(rocker->isActive);
  EXPECT_EQ(rocker->currentPoint, kCenter);
  EXPECT_EQ(rocker->baseSprite->getPosition(), kCenter);
  EXPECT_EQ(rocker->knobSprite->getPosition(), kCenter);
  EXPECT_TRUE(looksIdle());
  EXPECT_EQ(rocker->getDir(), 0.0f);
  // An angle of 0 also means a push to the right; the zero direction is what tells rest apart.
  EXPECT_EQ(rocker->getDirection(), engine::Vec2::ZERO);
}

TEST_F(GRockerTest, ActivatesOnlyStrictlyInsideTheCircle) {
  harness.touchDown(0, {260.0f, 150.0f});  // distance exactly 110
  EXPECT_FALSE(rocker->isActive);
  EXPECT_TRUE(looksIdle());
  // Ends the refused touch, so that the next one is a new press of the same finger.
  harness.touchUp(0, {260.0f, 150.0f});

  harness.touchDown(0, {259.0f, 150.0f});  // distance 109
  EXPECT_TRUE(rocker->isActive);
  EXPECT_EQ(rocker->currentPoint, engine::Vec2(259.0f, 150.0f));
  EXPECT_TRUE(looksHeld());
}

TEST_F(GRockerTest, DragIsClampedOntoTheCircleAndGivesTheGameAngles) {
  struct Case {
    engine::Vec2 finger;
    engine::Vec2 knob;
    float dir;
  };
  // Offsets beyond 110 are cut to 110: a finger 250 to the right gives x = 150 + 110 = 260. Angles
  // grow anticlockwise from the right and are negative below the centre. They are compared
  // exactly, so 90.0000076 and 180.0000153 pin the float just above 90 and 180.
  const Case cases[] = {
      {{400.0f, 150.0f}, {260.0f, 150.0f}, 0.0f},
      {{150.0f, 300.0f}, {150.0f, 260.0f}, 90.0000076f},
      {{40.0f, 150.0f}, {40.0f, 150.0f}, 180.0000153f},
      {{150.0f, 0.0f}, {150.0f, 40.0f}, -90.0000076f},
  };
  harness.touchDown(0, kCenter);
  for (const auto& c : cases) {
    harness.touchMove(0, c.finger);
    EXPECT_FLOAT_EQ(rocker->currentPoint.x, c.knob.x);
    EXPECT_FLOAT_EQ(rocker->currentPoint.y, c.knob.y);
    EXPECT_EQ(rocker->getDir(), c.dir) << "finger " << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(rocker->getVelocity(), 110.0f, 1e-4f);
  }
  EXPECT_GT(rocker->getDir(), -90.0f - 1e-3f);

  harness.touchMove(0, {400.0f, 150.0f});
  EXPECT_EQ(rocker->getDirection(), engine::Vec2(1.0f, 0.0f));
  EXPECT_EQ(rocker->getVelocity(), 110.0f);

  harness.touchMove(0, {50.0f, 50.0f});  // 45 degrees down to the left, inside
  EXPECT_EQ(rocker->getDir(), -135.0f);
  // The offset (−650, −650) is about 919 long; clamping shortens it to 110 without turning it, so
  // the angle holds.
  harness.touchMove(0, {-500.0f, -500.0f});
  EXPECT_EQ(rocker->getDir(), -135.0f);
  EXPECT_NEAR(rocker->currentPoint.distance(kCenter), kRadius, 1e-4f);
  EXPECT_TRUE(rocker->isActive);
}

// A touch the system cancels (a system gesture took the finger) ends as a
// lift does, or the hero would walk on until the next touch.
TEST_F(GRockerTest, ALiftOrACancelAnywhereReturnsToIdle) {
  const struct {
    const char* name;
    void (engine::testing::EngineHarness::*end)(int, const engine::Vec2&);
  } ends[] = {
      {"lifted", &engine::testing::EngineHarness::touchUp},
      {"cancelled", &engine::testing::EngineHarness::touchCancel},
  };
  // Both endings use the same joystick, so the second pass also shows that it can be held again
  // after a release.
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    harness.touchDown(0, {200.0f, 200.0f});
    harness.touchMove(0, {900.0f, 500.0f});
    ASSERT_TRUE(looksHeld());
    (harness.*e.end)(0, {900.0f, 500.0f});
    EXPECT_FALSE(rocker->isActive);
    EXPECT_EQ(rocker->currentPoint, kCenter);
    EXPECT_EQ(rocker->getDirection(), engine::Vec2::ZERO);
    EXPECT_EQ(rocker->getVelocity(), 0.0f);
    EXPECT_EQ(rocker->getDir(), 0.0f);
    EXPECT_TRUE(looksIdle());
  }
}

TEST_F(GRockerTest, KnobFollowsOnItsTimer) {
  harness.touchDown(0, {200.0f, 150.0f});
  // Dispatch happens in the frame that schedules the update: the knob has
  // not moved yet, and reaches the finger within one 0.02 s interval.
  EXPECT_EQ(rocker->knobSprite->getPosition(), kCenter);
  harness.runFrames(2);
  EXPECT_EQ(rocker->knobSprite->getPosition(), engine::Vec2(200.0f, 150.0f));
  harness.touchMove(0, {150.0f, 400.0f});
  harness.runFrames(2);
  EXPECT_EQ(rocker->knobSprite->getPosition(), engine::Vec2(150.0f, 260.0f));

  // Released, the knob hides where it was; it is not reset.
  harness.touchUp(0, {150.0f, 400.0f});
  harness.runFrames(3);
  EXPECT_EQ(rocker->knobSprite->getPosition(), engine::Vec2(150.0f, 260.0f));
}

TEST_F(GRockerTest, OnlyTheFirstFingerSteers) {
  // A second finger alone does nothing.
  harness.touchDown(1, {160.0f, 150.0f});
  // The touch is 10 points from the centre, well inside, so it is the finger's number that rules
  // it out.
  EXPECT_FALSE(rocker->isActive);
  EXPECT_TRUE(looksIdle());
  harness.touchUp(1, {160.0f, 150.0f});

  // With the first finger held, a second one neither moves nor releases it.
  harness.touchDown(0, {200.0f, 150.0f});
  harness.touchDown(1, {100.0f, 100.0f});
  harness.touchMove(1, {150.0f, 400.0f});
  EXPECT_TRUE(rocker->isActive);
  EXPECT_EQ(rocker->currentPoint, engine::Vec2(200.0f, 150.0f));
  harness.touchUp(1, {150.0f, 400.0f});
  EXPECT_TRUE(rocker->isActive);
  EXPECT_TRUE(looksHeld());
  harness.touchMove(0, {150.0f, 200.0f});
  EXPECT_EQ(rocker->currentPoint, engine::Vec2(150.0f, 200.0f));
}

TEST_F(GRockerTest, ATouchThatBeginsOutsideNeverActivates) {
  harness.touchDown(0, {400.0f, 150.0f});
  harness.touchMove(0, {200.0f, 150.0f});
  harness.touchMove(0, {160.0f, 150.0f});
  // Both moves end inside the circle, 50 and 10 points from the centre, but the place of the first
  // press decides.
  EXPECT_FALSE(rocker->isActive);
  EXPECT_TRUE(looksIdle());
}

TEST_F(GRockerTest, OffTheStageItHearsNothing) {
  harness.touchDown(0, {200.0f, 150.0f});
  const engine::RefPtr<GRocker> kept = rocker;
  rocker->removeFromParent();
  EXPECT_EQ(rocker->touchListener, nullptr);
  harness.touchUp(0, {200.0f, 150.0f});
  // Removed while held, it stays held until it is back and sees touch 0 end.
  EXPECT_TRUE(rocker->isActive);
  // Back in the scene it hears touches again, and the lift that follows clears the hold left from
  // before.
  scene->addChild(rocker, 1, kRockerTag);
  harness.touchDown(0, {200.0f, 150.0f});
  harness.touchUp(0, {200.0f, 150.0f});
  EXPECT_FALSE(rocker->isActive);
}

}  // namespace

/*
 * Pins down on which frame moves, delays, calls and repeats take effect, and what happens when
 * actions are shared, copied, tagged, stopped or started on a node outside the scene. The tests
 * share a fixture that owns a harness with an empty scene: they add nodes, start actions between
 * frames, then advance time by hand. Frames last 1/60 s, so 0.1 s is six of them, and an action
 * started between frames gets the whole of the next one. Timing is read from callbacks that note
 * the frame number, movement from positions after a run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using testing::EngineHarness;

class ActionTest : public ::testing::Test {
 protected:
  ActionTest() : scene(harness.runEmptyScene()) {}

  // The caller gets a handle of its own beside the one the scene holds, so the node can still be
  // read whatever becomes of it in the tree.
  RefPtr<Node> addNode(Vec2 position = Vec2::ZERO) {
    auto node = Node::create();
    node->setPosition(position);
    scene->addChild(node);
    return node;
  }
  // A callback that records the frame it runs on.
  RefPtr<CallFunc> markFrame(std::vector<std::uint64_t>& frames) {
    // The vector is held by reference, so it has to outlive every frame the test runs with this
    // call in it.
    return CallFunc::create(
        [this, &frames] { frames.push_back(harness.director().getTotalFrames()); });
  }

  // Must stay declared above the scene: members are built in this order, and the constructor gets
  // the scene from the harness.
  EngineHarness harness;
  Scene* scene;
};

// For positions built up from summed frame times, which floats don't hold exactly. Tests that
// expect an exact value use EXPECT_EQ instead.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(ActionTest, MoveThenWaitThenCallCallsOnFrameThirty) {
  auto node = addNode({10, 10});
  std::vector<std::uint64_t> frames;
  // 0.2 s is 12 frames and 0.3 s is 18, so the call is due on frame 30.
  node->runAction(Sequence::create(MoveTo::create(0.2f, {110, 10}), DelayTime::create(0.3f),
                                   markFrame(frames)));
  harness.runFrames(6);
  expectNear(node->getPosition(), {60, 10});
  harness.runFrames(6);
  EXPECT_EQ(node->getPosition(), Vec2(110, 10)) << "a move ends exactly on its point";
  // Runs to frame 52, well past the call, so that a second one would show up in the list.
  harness.runFrames(40);
  EXPECT_EQ(frames, std::vector<std::uint64_t>{30});
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The action comes from a function because the marker it wraps needs a live fixture, which doesn't
// exist yet when the table of cases is made.
struct TimingCase {
  const char* name;
  std::function<RefPtr<Action>(RefPtr<CallFunc>)> build;  // the call is the marker
  std::vector<std::uint64_t> frames;                      // frames it is called on within 1 s
};

// Printed by name in the test list, not as the bytes of the object, which
// hold addresses that change from build to build.
void PrintTo(const TimingCase& c, std::ostream* out) {
  *out << c.name;
}

class ActionTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, CallsLandOnTheFramesWhereTheirTimeHasElapsed) {
  auto node = addNode();
  std::vector<std::uint64_t> frames;
  node->runAction(GetParam().build(markFrame(frames)));
  harness.runSeconds(1.0);
  // The whole list is compared, so an extra, missing or late call fails alike.
  EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        TimingCase{"InstantFirstStepRunsOnTheFirstFrame",
                   [](auto call) { return Sequence::create(call, DelayTime::create(0.5f)); },
                   {1}},
        TimingCase{"SeveralInstantsInOneFrame",
                   [](auto call) { return Sequence::create(call, call, call); },
                   {1, 1, 1}},
        TimingCase{"TimeCarriesWithinAFrame",  // 0.025 + 0.025 = 3 frames
                   [](auto call) {
                     // Each delay is 1.5 frames. The first ends halfway through frame 2 and the
                     // rest of that frame goes to the second; were it dropped, the call would come
                     // on frame 4.
                     return Sequence::create(DelayTime::create(0.025f), DelayTime::create(0.025f),
                                             call);
                   },
                   {3}},
        TimingCase{"RepeatCarriesAcrossRounds",  // 0.035 s rounds: 2.1, 4.2, 6.3, 8.4 frames
                   [](auto call) {
                     // A call comes on the first frame that reaches its time, so 2.1 gives 3 and
                     // 4.2 gives 5. Rounds that each began on a frame boundary would give 3, 6, 9,
                     // 12.
                     return Repeat::create(Sequence::create(DelayTime::create(0.035f), call), 4);
                   },
                   {3, 5, 7, 9}},
        TimingCase{"RepeatStopsAfterItsRounds",
                   [](auto call) {
                     // The run lasts 60 frames, so a fourth round would show as a call on frame
                     // 24.
                     return Repeat::create(Sequence::create(DelayTime::create(0.1f), call), 3);
                   },
                   {6, 12, 18}},
        TimingCase{"RepeatForeverKeepsItsPace",
                   [](auto call) {
                     return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), call));
                   },
                   {15, 30, 45, 60}},
        TimingCase{"ZeroRoundsAndZeroDelaysTakeNoTime",
                   [](auto call) {
                     // The repeat holds the same marker, so running its body even once would add a
                     // second 54 to the list.
                     return Sequence::create(DelayTime::create(0.9f),
                                             Repeat::create(Sequence::create(call), 0),
                                             DelayTime::create(0.0f), call);
                   },
                   {54}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
  auto node = addNode();
  std::vector<std::uint64_t> frames;
  // A round takes no time here, so repeating for as long as frame time is left would never end;
  // one round per frame is the rule.
  node->runAction(RepeatForever::create(markFrame(frames)));
  harness.runFrames(3);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(ActionTest, MovesCarryTimeAcrossStepsAndRounds) {
  auto chained = addNode();
  chained->runAction(
      Sequence::create(MoveBy::create(0.025f, {25, 0}), MoveBy::create(0.025f, {25, 0})));
  harness.runFrames(2);  // 1/30 s: all of the first move and a third of the second
  expectNear(chained->getPosition(), {25 + 25.0f / 3.0f, 0});

  auto looping = addNode();
  // Ten rounds fit in the second, each adding 10 to where the last one ended.
  looping->runAction(RepeatForever::create(MoveBy::create(0.1f, {10, 0})));
  harness.runSeconds(1.0);
  expectNear(looping->getPosition(), {100, 0});
}

TEST_F(ActionTest, AFollowerRidesAlongOnTheMoveFromWhereItStands) {
  auto node = addNode({10, 10});
  auto follower = addNode({0, 0});
  node->runAction(MoveTo::create(0.2f, {110, 10}, follower, {0, 30}));
  harness.runFrames(6);  // half way: 0.1 s of 0.2 s
  EXPECT_EQ(node->getPosition(), Vec2(60, 10));
  // From its own start (0, 0) towards (110, 40), not from the node's start plus the offset.
  EXPECT_EQ(follower->getPosition(), Vec2(55, 20));
  harness.runFrames(6);
  EXPECT_EQ(follower->getPosition(), Vec2(110, 40));

  // Stopped with its move, it stays where the move left it.
  node->setPosition({0, 0});
  follower->setPosition({0, 0});
  Action* move = node->runAction(MoveTo::create(0.2f, {100, 0}, follower, {0, 50}));
  // Three of twelve frames is a quarter of the way from (0, 0) to (100, 50), hence (25, 12.5). The
  // ten frames after the stop would be enough to finish the move.
  harness.runFrames(3);
  node->stopAction(move);
  harness.runFrames(10);
  EXPECT_EQ(follower->getPosition(), Vec2(25, 12.5f));
}

TEST_F(ActionTest, AFollowerStandsEachFrameWhereAMoveOfItsOwnWouldPutIt) {
  // Awkward numbers, so that a follower placed at the node plus the offset
  // rounds differently from a move of its own.
  const Vec2 end(333.3f, 77.7f);
  const Vec2 offset(0.3f, 215.2f);
  auto node = addNode({0.1f, 0.7f});
  auto follower = addNode({5.3f, 215.9f});
  auto twin = addNode({5.3f, 215.9f});
  node->runAction(
      Sequence::create(MoveTo::create(1.5f, end, follower, offset), CallFunc::create([] {})));
  // The end is summed before the move starts, and positions are compared exactly, so the follower
  // has to round the same way on every frame.
  twin->runAction(MoveTo::create(1.5f, end + offset));
  // The move takes 90 frames; the last ten check that both stay put after it.
  for (int frame = 0; frame < 100; ++frame) {
    harness.runFrames(1);
    ASSERT_EQ(follower->getPosition(), twin->getPosition()) << "frame " << frame;
  }
  // A copy carries the same follower.
  auto copy = staticRefCast<MoveTo>(MoveTo::create(1.0f, end, follower, offset)->clone());
  EXPECT_EQ(copy->getFollower(), follower.get());
}

TEST_F(ActionTest, MovesStackWithOtherMoves) {
  auto node = addNode({5, 5});
  node->runAction(MoveBy::create(0.5f, {100, 0}));
  node->runAction(MoveBy::create(0.25f, {0, 50}));
  harness.runFrames(10);
  // Both moves are still under way at frame 10. Each adds its own change instead of writing a
  // position worked out at its start, so the jump survives: 5 + 100 + 1000 = 1105.
  node->setPosition(node->getPosition() + Vec2(1000, 0));  // the game moves it too
  harness.runSeconds(1.0);
  expectNear(node->getPosition(), {1105, 55});
}

TEST_F(ActionTest, ACloneRunsIndependentlyOnAnotherTarget) {
  auto a = addNode({0, 0});
  auto b = addNode({500, 500});
  auto knockBack = Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.2f, {-100, 0}));
  knockBack->setTag(7);
  a->runAction(knockBack);
  // At 0.25 s the original is past its delay and a quarter into its move. The clone must take over
  // none of that progress, and still waits 0.2 s and moves the full 100.
  harness.runFrames(15);
  Action* copy = b->runAction(knockBack->clone());
  EXPECT_NE(copy, knockBack.get());
  EXPECT_EQ(copy->getTag(), 7);
  harness.runSeconds(1.0);
  expectNear(a->getPosition(), {-100, 0});
  expectNear(b->getPosition(), {400, 500});
}

TEST_F(ActionTest, RunningAnActionThatIsAlreadyRunningStartsACopy) {
  auto a = addNode();
  auto b = addNode({0, 100});
  auto move = MoveBy::create(0.5f, {60, 0});
  EXPECT_EQ(a->runAction(move), move.get());
  // An action keeps the progress of one run, so a second target can't share the object while it is
  // running.
  EXPECT_NE(b->runAction(move), move.get());
  // Steps shared by sequences that run at once are copied too.
  auto rise = MoveBy::create(0.2f, {0, 120});
  auto c = addNode({0, 200});
  auto d = addNode({0, 300});
  c->runAction(Sequence::create(DelayTime::create(0.0f), rise));
  // This rise begins at 0.1 s, while the other, which lasts 0.2 s, is still going; shared progress
  // would spoil one of the two.
  d->runAction(Sequence::create(DelayTime::create(0.1f), rise));
  harness.runSeconds(1.0);
  expectNear(a->getPosition(), {60, 0});
  expectNear(b->getPosition(), {60, 100});
  expectNear(c->getPosition(), {0, 320});
  expectNear(d->getPosition(), {0, 420});
}

TEST_F(ActionTest, TagsFindAndStopOneActionAlone) {
  auto coin = addNode();
  auto spin = RepeatForever::create(DelayTime::create(0.1f));
  spin->setTag(400);
  coin->runAction(spin);
  coin->runAction(MoveBy::create(1.0f, {100, 0}));
  EXPECT_EQ(coin->getActionByTag(400), spin.get());
  EXPECT_EQ(coin->getNumberOfRunningActions(), 2u);

  coin->stopActionByTag(400);
  EXPECT_EQ(coin->getActionByTag(400), nullptr);
  EXPECT_EQ(coin->getNumberOfRunningActions(), 1u);
  // The test's own handle keeps the action readable after the node has let go of it.
  EXPECT_FALSE(spin->isStarted());
  harness.runSeconds(1.0);
  expectNear(coin->getPosition(), {100, 0});
}

TEST_F(ActionTest, ActionsWaitUntilTheirNodeEnters) {
  auto node = Node::create();
  node->runAction(MoveBy::create(0.5f, {50, 0}));
  // Twice the length of the move, so it would have finished if time counted while the node was
  // outside the scene.
  harness.runSeconds(1.0);
  EXPECT_EQ(node->getPosition(), Vec2::ZERO);
  scene->addChild(node);
  harness.runFrames(15);
  expectNear(node->getPosition(), {25, 0});
}

TEST_F(ActionTest, GlobalRemoveAllActionsStopsEveryTarget) {
  auto a = addNode();
  auto b = addNode();
  a->runAction(MoveBy::create(1.0f, {10, 0}));
  b->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
  harness.director().getActionManager()->removeAllActions();
  // Read before another frame runs: the counts must drop at once, not at the next pass.
  EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 0u);
  harness.runFrames(10);
  EXPECT_EQ(a->getPosition(), Vec2::ZERO);
}

}  // namespace
}  // namespace engine

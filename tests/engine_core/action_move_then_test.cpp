// A move and the calls at its end, as one action: it must stand in for the
// sequence of a move and its calls frame for frame, through stops, removals
// and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using test::ProbeNode;
using testing::EngineHarness;

class MoveToThenTest : public ::testing::Test {
 protected:
  MoveToThenTest() : scene(harness.runEmptyScene()) {}

  RefPtr<Node> addNode(Vec2 position) {
    auto node = Node::create();
    node->setPosition(position);
    scene->addChild(node);
    return node;
  }
  std::uint64_t frame() const { return harness.director().getTotalFrames(); }
  // A call that logs its name and the frame it runs on.
  std::function<void()> logCall(std::string name) {
    return [this, name] { calls.push_back(name + "@" + std::to_string(frame())); };
  }

  EngineHarness harness;
  Scene* scene;
  std::vector<std::string> calls;
};

TEST_F(MoveToThenTest, StandsEachFrameWhereTheSequenceOfAMoveAndItsCallsWould) {
  // Awkward numbers, and a wait first, so that the move ends inside a frame
  // (0.025 + 0.1 s = 7.5 frames) and its calls come with the time carried.
  const Vec2 end(333.3f, 77.7f);
  const Vec2 offset(0.3f, 21.2f);
  auto fused = addNode({0.1f, 0.7f});
  auto fusedBar = addNode({5.3f, 25.9f});
  auto twin = addNode({0.1f, 0.7f});
  auto twinBar = addNode({5.3f, 25.9f});
  fused->runAction(Sequence::create(
      DelayTime::create(0.025f),
      MoveToThen::create(0.1f, end, fusedBar, offset, {logCall("a"), logCall("b")})));
  twin->runAction(
      Sequence::create(DelayTime::create(0.025f), MoveTo::create(0.1f, end, twinBar, offset),
                       CallFunc::create(logCall("twin a")), CallFunc::create(logCall("twin b"))));
  for (int i = 0; i < 12; ++i) {
    harness.runFrames(1);
    ASSERT_EQ(fused->getPosition(), twin->getPosition()) << "frame " << frame();
    ASSERT_EQ(fusedBar->getPosition(), twinBar->getPosition()) << "frame " << frame();
  }
  EXPECT_EQ(fused->getPosition(), end);
  EXPECT_EQ(fusedBar->getPosition(), end + offset);
  EXPECT_EQ(calls, (std::vector<std::string>{"a@8", "b@8", "twin a@8", "twin b@8"}));
  EXPECT_EQ(fused->getNumberOfRunningActions(), 0u);
}

TEST_F(MoveToThenTest, TheMoveStartsFromWhereTargetAndFollowerStandAtItsFirstStep) {
  auto node = addNode({0, 0});
  auto bar = addNode({0, 0});
  node->runAction(MoveToThen::create(0.2f, {100, 0}, bar, {0, 50}, {}));
  // Moved after the start, before the first step: the move goes from here.
  node->setPosition({40, 0});
  bar->setPosition({40, 60});
  harness.runFrames(6);  // half way
  EXPECT_EQ(node->getPosition(), Vec2(70, 0));
  EXPECT_EQ(bar->getPosition(), Vec2(70, 55));
}

TEST_F(MoveToThenTest, EveryCallRunsEvenWhenOneStopsTheActionAndNothingMovesAfter) {
  auto node = addNode({0, 0});
  // Held here too, to be looked at once the manager has let go of it.
  RefPtr<MoveToThen> move;
  move = MoveToThen::create(0.1f, {60, 0},
                            {[&] {
                               node->stopAction(move);
                               calls.push_back("stop");
                             },
                             {},
                             logCall("after")});
  node->runAction(move);
  harness.runFrames(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop", "after@6"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(move->isStarted());
  node->setPosition({5, 5});
  harness.runFrames(6);
  EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(MoveToThenTest, ALastCallMayStartTheNextLegFromWhereThisOneEnded) {
  // A walker: each leg's last call stops the node's actions and starts the next.
  auto node = addNode({0, 0});
  std::function<void()> leg = [&] {
    node->stopAllActions();
    calls.push_back("leg@" + std::to_string(frame()));
    node->runAction(
        MoveToThen::create(0.2f, node->getPosition() + Vec2(60, 0), {logCall("turn"), leg}));
  };
  leg();
  harness.runFrames(27);
  // Each leg starts with the catch-up of the frame the last one ended in and
  // lasts twelve frames from there (summed frame times reach 0.2 s then,
  // within the tolerance).
  EXPECT_EQ(calls, (std::vector<std::string>{"leg@0", "turn@12", "leg@12", "turn@24", "leg@24"}));
  EXPECT_EQ(node->getPosition(), Vec2(135, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(MoveToThenTest, ACallMayRemoveTheTargetAndTheCallsAfterItStillRun) {
  auto log = std::make_shared<ProbeNode::Log>();
  auto node = ProbeNode::create("walker", log);
  auto bar = addNode({0, 0});
  scene->addChild(node);
  node->runAction(MoveToThen::create(0.05f, {30, 30}, bar, {0, 10},
                                     {[&log, raw = node.get()] {
                                        raw->removeFromParent();
                                        log->push_back("removed");
                                      },
                                      [&log] { log->push_back("after"); }}));
  node.reset();  // the scene holds the only reference now
  harness.runSeconds(0.5);
  EXPECT_EQ(*log, (ProbeNode::Log{"enter walker", "exit walker", "removed", "after", "~walker"}));
  EXPECT_EQ(bar->getPosition(), Vec2(30, 40));
}

TEST_F(MoveToThenTest, ACopyMovesItsOwnTargetAndMakesTheSameCalls) {
  auto bar = addNode({0, 0});
  auto original = MoveToThen::create(0.0f, {10, 20}, bar, {0, 5}, {logCall("call")});
  original->setTag(3);
  auto a = addNode({0, 0});
  auto b = addNode({50, 50});
  a->runAction(original);
  Action* copy = b->runAction(original);  // already running: a copy starts
  ASSERT_NE(copy, original.get());
  EXPECT_EQ(copy->getTag(), 3);
  EXPECT_EQ(static_cast<MoveToThen*>(copy)->getFollower(), bar.get());
  // No duration: the move ends and calls on its first step.
  harness.runFrames(1);
  EXPECT_EQ(a->getPosition(), Vec2(10, 20));
  EXPECT_EQ(b->getPosition(), Vec2(10, 20));
  EXPECT_EQ(bar->getPosition(), Vec2(10, 25));
  EXPECT_EQ(calls, (std::vector<std::string>{"call@1", "call@1"}));
}

}  // namespace
}  // namespace engine

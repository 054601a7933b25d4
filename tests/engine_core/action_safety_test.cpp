// Action callbacks that stop actions, remove their own node or its parent,
// or start new actions, in the middle of the action manager's pass. Run
// under the address sanitizer these also prove that nothing is used after
// it is freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using test::ProbeNode;
using testing::EngineHarness;

class ActionSafety : public ::testing::Test {
 protected:
  ActionSafety() : scene(harness.runEmptyScene()) {}

  EngineHarness harness;
  Scene* scene;
  std::shared_ptr<ProbeNode::Log> log = std::make_shared<ProbeNode::Log>();
};

TEST_F(ActionSafety, StepsDueAtTheSameMomentRunAfterTheNodeRemovedItself) {
  // A coin's last steps: remove the coin (which stops its actions), then credit.
  auto coin = ProbeNode::create("coin", log);
  scene->addChild(coin);
  auto remove = CallFuncN::create([this](Node* target) {
    target->stopAllActions();
    target->removeAllChildren();
    target->removeFromParent();
    log->push_back(target->getParent() ? "still attached" : "removed");
  });
  auto credit = CallFunc::create([this] { log->push_back("credit"); });
  auto never = CallFunc::create([this] { log->push_back("never"); });
  coin->runAction(Sequence::create(MoveTo::create(0.4f, {100, 100}), remove, credit,
                                   DelayTime::create(0.1f), never));
  coin.reset();  // the scene holds the only reference now
  harness.runSeconds(1.0);
  EXPECT_EQ(*log, (ProbeNode::Log{"enter coin", "exit coin", "removed", "credit", "~coin"}));
}

TEST_F(ActionSafety, ANodeThatRemovesItsParentSurvivesItsOwnCallback) {
  auto parent = ProbeNode::create("parent", log);
  auto child = ProbeNode::create("child", log);
  parent->addChild(child);
  scene->addChild(parent);
  child->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([this](Node* self) {
                                      self->getParent()->removeFromParent();
                                      // The parent is gone; the child must still be usable
                                      // until this callback returns.
                                      self->setPosition(1, 2);
                                      log->push_back(self->isRunning() ? "running" : "stopped");
                                    })));
  parent.reset();
  child.reset();
  log->clear();
  harness.runSeconds(0.5);
  EXPECT_EQ(*log, (ProbeNode::Log{"exit parent", "exit child", "~parent", "stopped", "~child"}));
}

TEST_F(ActionSafety, ACallbackMayStopEveryActionEverywhere) {
  auto a = Node::create();
  auto b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  int later = 0;
  a->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
                                  Director::getInstance()->getActionManager()->removeAllActions();
                                }),
                                DelayTime::create(0.1f), CallFunc::create([&] { ++later; })));
  b->runAction(Sequence::create(DelayTime::create(0.15f), CallFunc::create([&] { ++later; })));
  harness.runSeconds(1.0);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 0u);
}

// An endless chain of legs, each restarting the walk from its last step
// after stopping every action of its node, as the enemies walk.
class Walker : public Node {
 public:
  void walk() {
    stopAllActions();
    ++legs;
    runAction(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([this] { walk(); })));
  }
  int legs = 0;
};

TEST_F(ActionSafety, ALastStepMayStopItsNodesActionsAndStartTheNext) {
  auto walker = makeRef<Walker>();
  scene->addChild(walker);
  walker->walk();
  harness.runSeconds(1.0);
  EXPECT_EQ(walker->legs, 11);  // the first and one per 0.1 s
  EXPECT_EQ(walker->getNumberOfRunningActions(), 1u);
  EXPECT_NEAR(walker->getPositionX(), 100.0f, 1e-3f);
}

TEST_F(ActionSafety, AnActionWhoseTargetDiesIsDropped) {
  auto a = Node::create();
  auto victim = ProbeNode::create("victim", log);
  scene->addChild(a);
  scene->addChild(victim);
  victim->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
  a->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([this] {
                                  scene->removeChild(scene->getChildren()[1], false);
                                })));
  victim.reset();
  harness.runSeconds(0.5);
  EXPECT_EQ(log->back(), "~victim");
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSafety, AStoppedActionMayHoldTheLastHandleOfNodesWithActionsOfTheirOwn) {
  // Each stopped sequence holds, in its callback, the only handle of a node
  // that runs actions of its own: letting go of the sequences destroys those
  // nodes, which drops their actions in the middle of the manager's work.
  auto holder = Node::create();
  scene->addChild(holder);
  constexpr int kHeld = 100;
  for (int i = 0; i < kHeld; ++i) {
    auto held = ProbeNode::create("held", log);
    held->runAction(RepeatForever::create(DelayTime::create(0.1f)));
    held->runAction(DelayTime::create(1.0f));
    holder->runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([held] { held->setTag(1); })));
  }
  ActionManager& manager = *harness.director().getActionManager();
  EXPECT_EQ(manager.getNumberOfRunningActions(), 3u * kHeld);
  harness.runFrames(2);
  holder->stopAllActions();
  EXPECT_EQ(manager.getNumberOfRunningActions(), 2u * kHeld) << "the held nodes' actions wait";
  harness.runSeconds(1.0);
  EXPECT_EQ(std::count(log->begin(), log->end(), "~held"), kHeld);
  EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
  // The manager goes on as before.
  bool called = false;
  holder->runAction(CallFunc::create([&] { called = true; }));
  harness.runFrames(1);
  EXPECT_TRUE(called);
}

TEST_F(ActionSafety, AZeroStepMayStopOrDestroyWhatWaitsForItsOwn) {
  // Three actions started by one callback; the first one's zero step stops
  // the second, destroys the third's node and removes its own node.
  auto actor = ProbeNode::create("actor", log);
  auto victim = ProbeNode::create("victim", log);
  auto bystander = Node::create();
  scene->addChild(actor);
  scene->addChild(victim);
  scene->addChild(bystander);
  Node* victimView = victim.get();
  Node* actorView = actor.get();
  victim.reset();
  actor.reset();
  Action* bystanderAction = nullptr;
  scene->runAction(Sequence::create(
      DelayTime::create(0.05f), CallFunc::create([&] {
        actorView->runAction(
            Sequence::create(CallFuncN::create([&](Node* self) {
                               bystander->stopAction(bystanderAction);
                               scene->removeChild(victimView, false);
                               self->removeFromParent();
                             }),
                             CallFunc::create([&] { log->push_back("after"); }),
                             CallFunc::create([&] { log->push_back("after 2"); })));
        bystanderAction =
            bystander->runAction(CallFunc::create([&] { log->push_back("bystander"); }));
        victimView->runAction(CallFunc::create([&] { log->push_back("victim"); }));
      })));
  log->clear();
  harness.runSeconds(0.5);
  EXPECT_EQ(*log,
            (ProbeNode::Log{"exit victim", "~victim", "exit actor", "after", "after 2", "~actor"}));
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine

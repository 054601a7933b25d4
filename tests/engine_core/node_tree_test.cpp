/*
 * Checks how a node tree sorts, draws, finds, enters, exits and releases its children. Probe nodes
 * write their events into one log shared by the fixture, so the order of calls across several
 * nodes can be compared as a single list. Trees are built off the stage or under a running scene,
 * since joining and leaving that scene is what triggers enter and exit. Some tests drop their own
 * pointers first, so that the log shows the moment at which the tree gives up a node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using test::ProbeNode;
using testing::EngineHarness;

std::vector<std::string> labels(const Node& parent) {
  std::vector<std::string> out;
  // The cast is unchecked, so each child of `parent` must be a ProbeNode.
  for (Node* child : parent.getChildren()) out.push_back(static_cast<ProbeNode*>(child)->label());
  return out;
}

class NodeTree : public ::testing::Test {
 protected:
  RefPtr<ProbeNode> probe(const std::string& label) { return ProbeNode::create(label, log); }

  EngineHarness harness;
  std::shared_ptr<ProbeNode::Log> log = std::make_shared<ProbeNode::Log>();
};

TEST_F(NodeTree, EqualZKeepsArrivalOrderAndAChangedZReSorts) {
  auto parent = Node::create();
  auto a = probe("a"), b = probe("b"), c = probe("c"), d = probe("d");
  parent->addChild(a);
  parent->addChild(b, 0);
  parent->addChild(c, -1);
  parent->addChild(d, 1);
  EXPECT_EQ(labels(*parent), (std::vector<std::string>{"c", "a", "b", "d"}));

  a->setLocalZOrder(0);  // unchanged: stays in front of b
  EXPECT_EQ(labels(*parent), (std::vector<std::string>{"c", "a", "b", "d"}));

  b->setLocalZOrder(-1);  // arrives after c among the z = -1
  EXPECT_EQ(labels(*parent), (std::vector<std::string>{"c", "b", "a", "d"}));

  // Unlike setLocalZOrder() with an unchanged value, reorderChild() counts as a new arrival even
  // when z stays the same, so c moves behind b in the list.
  parent->reorderChild(c, -1);  // same z, but moved after b
  EXPECT_EQ(labels(*parent), (std::vector<std::string>{"b", "c", "a", "d"}));

  // Moving d gives d, b, c, a. Then a gets the same z and arrives after d, giving d, a, b, c.
  d->setLocalZOrder(-5);
  a->setLocalZOrder(-5);
  EXPECT_EQ(labels(*parent), (std::vector<std::string>{"d", "a", "b", "c"}));
}

TEST_F(NodeTree, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsInvisible) {
  auto root = probe("root");
  auto back = probe("back"), front = probe("front"), hidden = probe("hidden");
  root->addChild(front, 0);
  root->addChild(back, -10);
  root->addChild(hidden, 5);
  hidden->addChild(probe("under-hidden"));
  hidden->setVisible(false);

  DrawList list;
  // The tree is visited directly and never joins a scene, so the log holds draws and no enters.
  // Hiding a node also skips its children, though "under-hidden" is itself visible.
  root->visit(list, AffineTransform::identity());
  EXPECT_EQ(*log, (ProbeNode::Log{"draw back", "draw root", "draw front"}));
}

TEST_F(NodeTree, LookupAndRemovalByTagAndName) {
  auto parent = Node::create();
  auto a = probe("a"), b = probe("b");
  parent->addChild(a, 2, 130);
  parent->addChild(b, 2, "panel");
  EXPECT_EQ(parent->getChildByTag(130), a.get());
  EXPECT_EQ(parent->getChildByTag<ProbeNode>(130), a.get());
  EXPECT_EQ(parent->getChildByName("panel"), b.get());
  // Child b was added with a name and no tag; asking for the invalid tag must not return it.
  EXPECT_EQ(parent->getChildByTag(kInvalidTag), nullptr);
  EXPECT_EQ(parent->getChildByTag(999), nullptr);

  a.reset();
  parent->removeChildByTag(130);
  EXPECT_EQ(*log, ProbeNode::Log{"~a"}) << "a removed child nobody else holds dies";
  EXPECT_EQ(parent->getChildByTag(130), nullptr);
  parent->removeChildByTag(130);  // nothing left to remove: no effect
  b->removeFromParent();
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, EnterAndExitFollowTheStage) {
  Scene* scene = harness.runEmptyScene();
  auto branch = probe("branch");
  branch->addChild(probe("leaf"));
  EXPECT_FALSE(branch->isRunning());

  scene->addChild(branch);
  EXPECT_TRUE(branch->isRunning());
  EXPECT_TRUE(branch->getChildren()[0]->isRunning());
  // Children enter before their parent, while on the way out the parent exits first. Code run on
  // entering can thus count on children that are already running.
  EXPECT_EQ(*log, (ProbeNode::Log{"enter leaf", "enter branch"}));

  log->clear();
  branch->removeFromParentAndCleanup(false);
  EXPECT_FALSE(branch->isRunning());
  EXPECT_EQ(*log, (ProbeNode::Log{"exit branch", "exit leaf"}));

  log->clear();
  branch->addChild(probe("late"));  // a parent off the stage enters nobody
  EXPECT_TRUE(log->empty());
}

TEST_F(NodeTree, CleanupStopsTheSubtreesActionsAndCallbacks) {
  Scene* scene = harness.runEmptyScene();
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  child->runAction(RepeatForever::create(DelayTime::create(1.0f)));
  int ticks = 0;
  child->schedule([&](float) { ++ticks; }, "tick", 0.0f);

  // Without cleanup, everything waits off the stage and goes on when back.
  parent->removeFromParentAndCleanup(false);
  harness.runFrames(3);
  EXPECT_EQ(ticks, 0);
  scene->addChild(parent);
  harness.runFrames(2);
  EXPECT_EQ(ticks, 2) << "goes on with the first frame after it came back";
  // The endless action was kept while the node was off the stage, just as the timer was.
  EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

  parent->removeFromParent();  // with cleanup
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(child->isScheduled("tick"));
  // Coming back after a cleanup restores nothing, so `ticks` stays at 2 through two more frames.
  scene->addChild(parent);
  harness.runFrames(2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTree, RemoveAllChildrenExitsAndReleasesThem) {
  Scene* scene = harness.runEmptyScene();
  // The scene alone holds these probes, so removing them also destroys them.
  for (const char* label : {"x", "y", "z"}) scene->addChild(probe(label));
  log->clear();
  scene->removeAllChildren();
  // Every child exits before the first one is destroyed, so an exit handler can still find its
  // siblings alive.
  EXPECT_EQ(*log, (ProbeNode::Log{"exit x", "exit y", "exit z", "~x", "~y", "~z"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine

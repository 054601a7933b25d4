/*
 * Checks which listeners hear touches and keys, in what order, and what happens when nodes or
 * listeners change between or during events. Tests attach listeners to nodes, send input through
 * the harness and compare the lines that callbacks append to a log. One-by-one listeners are asked
 * about a touch from front to back, and a claim decides who hears its later phases; all-at-once
 * listeners get touches as a list. A node must be in the running scene before its listeners hear
 * anything.
 */
#include "engine/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using test::ProbeNode;
using testing::EngineHarness;

class EventTest : public ::testing::Test {
 protected:
  EventTest() : scene(harness.runEmptyScene()) {}

  EventDispatcher& dispatcher() { return *harness.director().getEventDispatcher(); }

  RefPtr<Node> addNode(int z, Node* parent = nullptr) {
    auto node = Node::create();
    (parent ? parent : scene)->addChild(node, z);
    return node;
  }

  // A one-by-one listener on `node` that logs "<name> <phase> <id>" and
  // claims when `claims` says so.
  RefPtr<EventListenerTouchOneByOne> button(const std::string& name, Node* node, bool claims,
                                            bool swallow) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The return value is the claim: true brings this listener the later phases of the touch,
    // false leaves it out of them.
    listener->onTouchBegan = [this, name, claims](Touch* t, Event*) {
      log.push_back(name + " began " + std::to_string(t->getId()));
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch* t, Event*) {
      log.push_back(name + " moved " + std::to_string(t->getId()));
    };
    listener->onTouchEnded = [this, name](Touch* t, Event*) {
      log.push_back(name + " ended " + std::to_string(t->getId()));
    };
    listener->onTouchCancelled = [this, name](Touch* t, Event*) {
      log.push_back(name + " cancelled " + std::to_string(t->getId()));
    };
    // Priority comes from the node's place in the drawing order. Two listeners on one node are
    // heard in the order they were added, as "passive" and "watcher" show below.
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // An all-at-once listener that logs "<name> <phase> <ids...>".
  RefPtr<EventListenerTouchAllAtOnce> stick(const std::string& name, Node* node) {
    auto listener = EventListenerTouchAllAtOnce::create();
    const auto record = [this, name](const char* phase) {
      return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
        std::string line = name + " " + phase;
        for (Touch* t : touches) line += " " + std::to_string(t->getId());
        log.push_back(line);
      };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // Must stay declared before `scene`: members are initialised in declaration order, and the
  // constructor gets the scene from the harness.
  EngineHarness harness;
  Scene* scene;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventTest, ATouchASwallowingButtonClaimsNeverReachesTheJoystick) {
  auto hud = addNode(1);
  button("button", hud.get(), true, true);
  stick("stick", scene);
  harness.touchDown(0, {10, 10});
  harness.touchMove(0, {12, 10});
  harness.touchUp(0, {12, 10});
  EXPECT_EQ(log, (Log{"button began 0", "button moved 0", "button ended 0"}));
}

// Swallowing takes effect only with a claim: "passive" returns false, so its swallow flag stops
// nothing and it hears no end. "watcher" claims without swallowing, so it hears the end and the
// stick still gets both phases.
TEST_F(EventTest, UnclaimedAndNonSwallowedTouchesReachTheJoystick) {
  auto hud = addNode(1);
  button("passive", hud.get(), false, true);
  button("watcher", hud.get(), true, false);
  stick("stick", scene);
  harness.touchDown(3, {10, 10});
  harness.touchUp(3, {10, 10});
  EXPECT_EQ(log, (Log{"passive began 3", "watcher began 3", "stick began 3", "watcher ended 3",
                      "stick ended 3"}));
}

// Listeners are heard in reverse drawing order, whatever the order they were added in. A child
// with negative z is drawn before its parent, so "back" is heard after the scene itself.
TEST_F(EventTest, FrontMostListenerHearsFirst) {
  // Drawing order: back (z -1), the scene itself, panel (z 2) and its child
  // (drawn after it), hud (z 1) is drawn before panel.
  auto back = addNode(-1);
  auto hud = addNode(1);
  auto panel = addNode(2);
  auto panelChild = addNode(0, panel.get());
  button("scene", scene, false, false);
  button("back", back.get(), false, false);
  button("hud", hud.get(), false, false);
  button("panel", panel.get(), false, false);
  button("panelChild", panelChild.get(), false, false);
  harness.touchDown(0, {1, 1});
  EXPECT_EQ(log, (Log{"panelChild began 0", "panel began 0", "hud began 0", "scene began 0",
                      "back began 0"}));

  log.clear();
  hud->setLocalZOrder(3);  // now in front of the panel
  harness.touchDown(1, {1, 1});
  EXPECT_EQ(log.front(), "hud began 1");
}

// Only the branches that lead to listeners are walked to order them; one
// deep in a crowded branch still takes its drawing place among the others.
TEST_F(EventTest, AListenerDeepInACrowdedBranchKeepsItsDrawingPlace) {
  // The middle node's only pointer here is a temporary that dies at the end of this line; the
  // scene's reference keeps the node alive.
  auto behind = addNode(0, addNode(-2).get());
  auto field = addNode(0);
  for (int i = 0; i < 20; ++i) addNode(i % 3 - 1, field.get());
  // The actor is drawn before its field, but the field's whole branch is drawn after the scene
  // itself, so "weapon" is still heard before "scene".
  auto actor = addNode(-1, field.get());
  auto weapon = addNode(1, actor.get());
  auto hud = addNode(1);
  button("behind", behind.get(), false, false);
  button("scene", scene, false, false);
  button("weapon", weapon.get(), false, false);
  button("hud", hud.get(), false, false);
  harness.touchDown(0, {1, 1});
  EXPECT_EQ(log, (Log{"hud began 0", "weapon began 0", "scene began 0", "behind began 0"}));
}

TEST_F(EventTest, TheKeptOrderFollowsABranchMovedUnderANewParent) {
  // The order heard is kept between events; moving the branch that holds a
  // listener under a new node in front must still put that listener first.
  auto branch = addNode(1);
  auto front = addNode(2);
  button("moved", branch.get(), false, false);
  button("front", front.get(), false, false);
  // This first touch settles an order with "front" ahead of "moved", which the move below has to
  // overturn.
  harness.touchDown(0, {1, 1});
  harness.touchUp(0, {1, 1});
  log.clear();

  // False skips the cleanup that would remove the listener; `branch` keeps the node alive while it
  // has no parent.
  branch->removeFromParentAndCleanup(false);
  auto holder = Node::create();
  holder->addChild(branch);
  scene->addChild(holder, 3);
  auto extra = Node::create();  // an unrelated node, which changes nothing
  scene->addChild(extra, 5);
  harness.touchDown(1, {1, 1});
  EXPECT_EQ(log, (Log{"moved began 1", "front began 1"}));

  log.clear();
  holder->setLocalZOrder(0);  // the new parent goes behind
  harness.touchDown(2, {1, 1});
  EXPECT_EQ(log, (Log{"front began 2", "moved began 2"}));
}

TEST_F(EventTest, AllAtOnceListenersGetTheIdsOfOneEventAsAList) {
  stick("stick", scene);
  // Both touches travel in one event, so the listener gets a single call with ids 0 and 5 rather
  // than one call for each.
  harness.director().queueTouches(EventTouch::EventCode::Began, {{0, {1, 1}}, {5, {2, 2}}});
  harness.runFrames(1);
  harness.touchMove(5, {3, 3});
  harness.touchUp(9, {0, 0});  // never went down: ignored
  EXPECT_EQ(log, (Log{"stick began 0 5", "stick moved 5"}));
}

TEST_F(EventTest, ClaimsAreHeardOnlyByTheirClaimerAndEndWithTheTouch) {
  auto left = addNode(1);
  auto right = addNode(2);
  // "right" claims only touch 1; "left" claims everything it is asked about.
  auto rightListener = EventListenerTouchOneByOne::create();
  rightListener->setSwallowTouches(true);
  rightListener->onTouchBegan = [&](Touch* t, Event*) { return t->getId() == 1; };
  rightListener->onTouchEnded = [&](Touch* t, Event*) {
    log.push_back("right ended " + std::to_string(t->getId()));
  };
  dispatcher().addEventListenerWithSceneGraphPriority(rightListener, right.get());
  button("left", left.get(), true, true);
  // Touch 0 is declined by "right" and claimed by "left". Touch 1 is claimed and swallowed by
  // "right", so "left" is not asked and logs no second began. The ends then reach their claimers
  // in release order, 1 before 0.
  harness.touchDown(0, {0, 0});
  harness.touchDown(1, {0, 0});
  harness.touchUp(1, {0, 0});
  harness.touchUp(0, {0, 0});
  EXPECT_EQ(log, (Log{"left began 0", "right ended 1", "left ended 0"}));
  EXPECT_FALSE(rightListener->hasClaimed(1));
  EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

// A listener may be registered before its node joins the scene: it stays silent and starts hearing
// once the node is added.
TEST_F(EventTest, ListenersHearOnlyWhileTheirNodeRunsAndGoAwayWithIt) {
  auto panel = Node::create();
  button("panel", panel.get(), true, true);
  harness.touchDown(0, {0, 0});
  harness.touchUp(0, {0, 0});
  EXPECT_TRUE(log.empty()) << "not on the stage yet";

  scene->addChild(panel);
  harness.touchDown(0, {0, 0});
  harness.touchUp(0, {0, 0});
  EXPECT_EQ(log, (Log{"panel began 0", "panel ended 0"}));

  panel->removeFromParent();  // cleanup removes its listeners
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
  scene->addChild(panel);
  log.clear();
  harness.touchDown(0, {0, 0});
  EXPECT_TRUE(log.empty());

  auto doomed = addNode(0);
  button("doomed", doomed.get(), true, true);
  EXPECT_EQ(dispatcher().getListenerCount(), 1u);
  doomed->removeFromParentAndCleanup(false);
  doomed.reset();  // destroyed: its listener goes with it
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// Removals apply at once, additions from the next event: "back" is behind "front" and never hears
// touch 0, while "late", added during that touch, first hears touch 1.
TEST_F(EventTest, ListenersAddedOrRemovedDuringADispatch) {
  auto front = addNode(2);
  auto back = addNode(1);
  RefPtr<EventListenerTouchOneByOne> backListener = button("back", back.get(), false, false);
  auto frontListener = EventListenerTouchOneByOne::create();
  // The local pointers, captured by reference, keep both listeners alive while this callback
  // removes them, itself included.
  frontListener->onTouchBegan = [&](Touch*, Event*) {
    log.push_back("front began");
    dispatcher().removeEventListener(backListener.get());
    dispatcher().removeEventListener(frontListener.get());  // itself
    button("late", scene, false, false);
    return false;
  };
  dispatcher().addEventListenerWithSceneGraphPriority(frontListener, front.get());
  harness.touchDown(0, {0, 0});
  EXPECT_EQ(log, Log{"front began"});
  harness.touchDown(1, {0, 0});
  EXPECT_EQ(log, (Log{"front began", "late began 1"}));
}

TEST_F(EventTest, AHandlerThatRemovesItsNodeAndItsParentSurvivesTheCall) {
  auto probeLog = std::make_shared<ProbeNode::Log>();
  auto panel = ProbeNode::create("panel", probeLog);
  auto closeButton = ProbeNode::create("close", probeLog);
  panel->addChild(closeButton);
  scene->addChild(panel, 2, 130);
  auto listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [probeLog](Touch*, Event* event) {
    Node* self = event->getCurrentTarget();
    Director::getInstance()->getRunningScene()->removeChildByTag(130);
    self->setVisible(false);  // still usable: kept alive until we return
    probeLog->push_back(self->getParent() ? "attached" : "detached");
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, closeButton.get());
  // After these resets the test holds no reference of its own, so once the panel is removed only
  // the engine's hold on the current target can keep the close button alive through the handler.
  panel.reset();
  closeButton.reset();
  listener.reset();
  harness.touchDown(0, {0, 0});
  probeLog->clear();
  harness.touchUp(0, {0, 0});
  // The panel dies inside removeChildByTag, before the handler's next line, so the button finds no
  // parent and logs "detached"; "~close" follows once the handler has returned.
  EXPECT_EQ(*probeLog,
            (ProbeNode::Log{"exit panel", "exit close", "~panel", "detached", "~close"}));
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventTest, ABeginWithAnIdAlreadyDownCancelsTheOldTouch) {
  auto hud = addNode(1);
  button("button", hud.get(), true, true);
  harness.touchDown(0, {0, 0});
  harness.touchDown(0, {5, 5});  // the end of the first was lost
  EXPECT_EQ(log, (Log{"button began 0", "button cancelled 0", "button began 0"}));
}

TEST_F(EventTest, TouchesCarryTheirLocations) {
  Vec2 start, previous, current;
  auto listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  // Overwritten at each move, so the checks see the second one: previous is where the first move
  // ended, (30, 40), while start stays at the first contact.
  listener->onTouchMoved = [&](Touch* t, Event*) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    current = t->getLocation();
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
  harness.touchDown(0, {10, 20});
  harness.touchMove(0, {30, 40});
  harness.touchMove(0, {35, 45});
  EXPECT_EQ(start, Vec2(10, 20));
  EXPECT_EQ(previous, Vec2(30, 40));
  EXPECT_EQ(current, Vec2(35, 45));
}

TEST_F(EventTest, EveryKeyboardListenerHearsKeysFrontMostFirstUntilStopped) {
  auto front = addNode(5);
  std::vector<std::pair<std::string, KeyCode>> heard;
  auto frontKeys = EventListenerKeyboard::create();
  frontKeys->onKeyReleased = [&](KeyCode code, Event* e) {
    heard.emplace_back("front", code);
    // Stops Enter at the front listener, so "scene" logs no line for it; Back passes on to both.
    if (code == KeyCode::Enter) e->stopPropagation();
  };
  auto sceneKeys = EventListenerKeyboard::create();
  // The front listener sets no onKeyPressed, so the press of Back is logged by the scene's
  // listener alone.
  sceneKeys->onKeyPressed = [&](KeyCode code, Event*) { heard.emplace_back("scene down", code); };
  sceneKeys->onKeyReleased = [&](KeyCode code, Event*) { heard.emplace_back("scene", code); };
  dispatcher().addEventListenerWithSceneGraphPriority(sceneKeys, scene);
  dispatcher().addEventListenerWithSceneGraphPriority(frontKeys, front.get());
  harness.keyPress(KeyCode::Back);
  harness.keyRelease(KeyCode::Back);
  harness.keyRelease(KeyCode::Enter);
  using Heard = std::vector<std::pair<std::string, KeyCode>>;
  EXPECT_EQ(heard, (Heard{{"scene down", KeyCode::Back},
                          {"front", KeyCode::Back},
                          {"scene", KeyCode::Back},
                          {"front", KeyCode::Enter}}));
  // Pins the numeric values: inserting or reordering enumerators fails here even where code using
  // the names still compiles.
  EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
  EXPECT_EQ(static_cast<int>(KeyCode::Backspace), 7);
  EXPECT_EQ(static_cast<int>(KeyCode::Enter), 10);
  EXPECT_EQ(keyCodeForLetter('j'), static_cast<KeyCode>(49));
}

}  // namespace
}  // namespace engine

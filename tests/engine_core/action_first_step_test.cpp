// An action started during a frame takes a zero-length first step in that
// same frame: its instant steps due at 0 run at once, wherever it was started
// from, and its timed steps count from that moment.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using testing::EngineHarness;

class FirstStepTest : public ::testing::Test {
 public:
  FirstStepTest() : scene(harness.runEmptyScene()) {
    node = Node::create();
    scene->addChild(node);
    mover = Node::create();
    scene->addChild(mover);
  }

  std::uint64_t frame() const { return harness.director().getTotalFrames(); }

  // Calls `handler` when a touch begins anywhere.
  void onTouch(std::function<void()> handler) {
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [handler = std::move(handler)](const std::vector<Touch*>&, Event*) {
      handler();
    };
    harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                    node.get());
  }

  // A hero's attack in small: the first steps start a 0.1 s move of `mover`
  // and strike, 0.1 s later the attack ends.
  void startAttack() {
    startedOn = frame();
    node->runAction(Sequence::create(CallFunc::create([this] {
                                       mover->runAction(MoveBy::create(0.1f, {60, 0}));
                                     }),
                                     CallFunc::create([this] { hitOn = frame(); }),
                                     DelayTime::create(0.1f),
                                     CallFunc::create([this] { endedOn = frame(); })));
  }

  EngineHarness harness;
  Scene* scene;
  RefPtr<Node> node;
  RefPtr<Node> mover;
  std::uint64_t startedOn = 0, hitOn = 0, endedOn = 0;
};

struct Origin {
  const char* name;
  std::function<void(FirstStepTest&)> arrange;  // makes startAttack() run during a frame
};

void PrintTo(const Origin& origin, std::ostream* out) {
  *out << origin.name;
}

class FirstStepFrom : public FirstStepTest, public ::testing::WithParamInterface<Origin> {};

TEST_P(FirstStepFrom, InstantStepsRunInTheStartingFrameAndTimeCountsFromThere) {
  GetParam().arrange(*this);
  std::vector<float> x(40, -1.0f);  // the mover's x at the end of each frame, by frame
  while (frame() + 1 < x.size()) {
    harness.runFrames(1);
    x[frame()] = mover->getPositionX();
  }
  ASSERT_GT(startedOn, 0u) << "started during a frame";
  ASSERT_LT(startedOn + 6, x.size());
  EXPECT_EQ(hitOn, startedOn) << "the strike comes with the press, not a frame later";
  EXPECT_FLOAT_EQ(x[startedOn], 0.0f) << "a move has not moved at its start";
  EXPECT_NEAR(x[startedOn + 3], 30.0f, 1e-3f)
      << "the move started by the first step keeps pace with the sequence";
  EXPECT_FLOAT_EQ(x[startedOn + 6], 60.0f);
  EXPECT_EQ(endedOn, startedOn + 6) << "0.1 s after the start, on the 60 fps grid";
}

INSTANTIATE_TEST_SUITE_P(
    Origins, FirstStepFrom,
    ::testing::Values(
        Origin{"TouchHandler",
               [](FirstStepTest& test) {
                 test.onTouch([&test] { test.startAttack(); });
                 test.harness.runFrames(2);
                 test.harness.queueTouchDown(1, {100, 100});
               }},
        Origin{"ActionCallback",
               [](FirstStepTest& test) {
                 test.node->runAction(Sequence::create(
                     DelayTime::create(0.05f), CallFunc::create([&test] { test.startAttack(); })));
               }},
        Origin{"ScheduledCallback",
               [](FirstStepTest& test) {
                 test.node->scheduleOnce([&test](float) { test.startAttack(); }, 0.05f, "attack");
               }},
        Origin{"PostedTask",
               [](FirstStepTest& test) {
                 test.harness.runFrames(1);
                 test.harness.director().postToMainThread([&test] { test.startAttack(); });
               }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FirstStepTest, SequencesStartedTogetherCallOnTheFrameGridFromTheirStart) {
  // One hit kills three enemies: each recoils (n - 1) × 0.02 s after the hit.
  double startedAt = 0.0;
  std::vector<double> calls;
  node->runAction(Sequence::create(
      DelayTime::create(0.1f), CallFunc::create([&] {
        startedAt = harness.elapsedSeconds();
        for (int n = 1; n <= 3; ++n) {
          auto enemy = Node::create();
          scene->addChild(enemy);
          enemy->runAction(Sequence::create(
              DelayTime::create(0.02f * static_cast<float>(n - 1)),
              CallFunc::create([&] { calls.push_back(harness.elapsedSeconds() - startedAt); })));
        }
      })));
  harness.runSeconds(0.5);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0], 0.0, 1e-9);
  EXPECT_NEAR(calls[1], 2.0 / 60.0, 1e-9);
  EXPECT_NEAR(calls[2], 3.0 / 60.0, 1e-9);
}

TEST_F(FirstStepTest, PauseDefersTheZeroStepsUntilTheGameLoopResumes) {
  bool resumeOnTouch = false;
  int calls = 0;
  std::uint64_t calledOn = 0;
  const auto start = [&] {
    node->runAction(CallFunc::create([&] {
      ++calls;
      calledOn = frame();
    }));
  };
  onTouch([&] {
    if (resumeOnTouch) {
      harness.director().resume();
      return;
    }
    harness.director().pause();  // a panel opens and starts its entrance
    start();
  });
  harness.touchDown(1, {10, 10});
  harness.runFrames(10);
  EXPECT_EQ(calls, 0) << "nothing steps while the game loop is paused";
  resumeOnTouch = true;
  harness.touchUp(1, {10, 10});
  harness.touchDown(2, {10, 10});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, frame()) << "the deferred step comes in the frame that resumes";

  // A callback of the action pass that pauses: what it starts waits as well.
  calls = 0;
  node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                     harness.director().pause();
                                     start();
                                   })));
  harness.runFrames(10);
  EXPECT_EQ(calls, 0);
  harness.director().resume();
  harness.runFrames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(FirstStepTest, InstantActionsThatStartOneAnotherAdvanceOneLinkPerCatchUp) {
  int links = 0;
  std::function<void()> link = [&] {
    ++links;
    node->runAction(CallFunc::create(link));
  };
  onTouch(link);
  harness.touchDown(1, {10, 10});
  // The handler's link, then one link after input, one after the actions and
  // one after the timers: the frame ends.
  EXPECT_EQ(links, 4);
  harness.runFrames(1);
  EXPECT_EQ(links, 7);
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 1u);
}

TEST_F(FirstStepTest, AnActionOffTheStageTakesItsFirstStepWhenItsNodeEnters) {
  // A bullet is made, given its flight, and added later in the frame.
  std::vector<std::uint64_t> calls;
  auto bullet = Node::create();
  auto stray = Node::create();
  onTouch([&] {
    for (Node* n : {bullet.get(), stray.get()}) {
      n->runAction(Sequence::create(CallFunc::create([&] { calls.push_back(frame()); }),
                                    DelayTime::create(0.05f),
                                    CallFunc::create([&] { calls.push_back(frame()); })));
    }
  });
  harness.touchDown(1, {10, 10});
  EXPECT_TRUE(calls.empty()) << "neither node runs yet";
  harness.runFrames(5);
  EXPECT_TRUE(calls.empty());
  node->runAction(Sequence::create(DelayTime::create(0.0f),
                                   CallFunc::create([&] { scene->addChild(bullet); })));
  harness.runFrames(1);
  const std::uint64_t entered = frame();
  EXPECT_EQ(calls, std::vector<std::uint64_t>{entered});
  harness.runFrames(5);
  EXPECT_EQ(calls, (std::vector<std::uint64_t>{entered, entered + 3}))
      << "the time counts from the entry; the stray never runs";
}

TEST_F(FirstStepTest, AWaitingActionKeepsItsPlaceWhileTheListIsSweptAroundIt) {
  // Started off the stage among others, most of which stop while it waits:
  // the stopped ones are swept out of the list, and it moves up.
  std::vector<int> calls;
  auto waiting = Node::create();
  for (int i = 0; i < 64; ++i) node->runAction(DelayTime::create(5.0f));
  waiting->runAction(CallFunc::create([&] { calls.push_back(1); }));
  for (int i = 0; i < 100; ++i) mover->runAction(DelayTime::create(5.0f));
  for (int i = 0; i < 100; ++i) node->runAction(DelayTime::create(5.0f));
  harness.runFrames(1);
  node->stopAllActions();
  harness.runFrames(2);
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 101u);
  EXPECT_TRUE(calls.empty());
  // A second one on the same node; it enters during a frame, and both take
  // their first step in that frame, in start order.
  waiting->runAction(CallFunc::create([&] { calls.push_back(2); }));
  harness.runFrames(1);
  std::uint64_t entered = 0;
  node->runAction(CallFunc::create([&] {
    scene->addChild(waiting);
    entered = frame();
  }));
  harness.runFrames(1);
  EXPECT_EQ(entered, frame());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  harness.runFrames(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine

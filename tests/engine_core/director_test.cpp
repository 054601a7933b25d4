/*
 * Drives a Director through a test harness and checks what one frame does: which kinds of work
 * run, in what order, and what pausing, stopping or resetting changes. The fixture holds an empty
 * running scene with one child node, and its counters are raised by a timer, an action and a touch
 * listener on that node. Work is first scheduled, queued or posted, and then takes effect when the
 * harness runs a frame, so the checks sit between frame runs. Two further tests cover the mapping
 * between window and design coordinates and the limit on a frame's measured time.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/layer.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using test::ProbeNode;
using testing::EngineHarness;

class DirectorTest : public ::testing::Test {
 protected:
  // The initialiser calls into the harness, so `harness` must stay declared before `scene`:
  // members are built in declaration order.
  DirectorTest() : scene(harness.runEmptyScene()) {
    node = Node::create();
    scene->addChild(node);
  }

  // One timer, one action and one touch listener on `node`, counting.
  void instrument() {
    // An interval of 0 makes the timer fire once per frame, so `ticks` counts the frames in which
    // schedules ran.
    node->schedule([this](float) { ++ticks; }, "tick", 0.0f);
    // The sequence takes no time, yet the repeat makes one pass per frame: two frames give `steps`
    // == 2.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.0f), CallFunc::create([this] { ++steps; }))));
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { ++touches; };
    harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                    node.get());
  }

  EngineHarness harness;
  // A raw pointer that does not keep the scene alive. Tests that replace the scene or reset the
  // director must not dereference it afterwards.
  Scene* scene;
  RefPtr<Node> node;
  int ticks = 0, steps = 0, touches = 0;
};

TEST_F(DirectorTest, PauseStopsSchedulesAndActionsWhileTouchesStillArrive) {
  instrument();
  harness.runFrames(2);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(steps, 2);

  // Six or more frames could pass from here to the checks, but `ticks` and `steps` must stay at 2.
  // Touches and posted tasks do not depend on the pause, so each of those counters reaches 1.
  harness.director().pause();
  harness.runFrames(5);
  harness.touchDown(0, {10, 10});
  int tasks = 0;
  harness.director().postToMainThread([&] { ++tasks; });
  harness.runFrames(1);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(tasks, 1);

  harness.director().resume();
  harness.runFrames(1);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(steps, 3);
}

TEST_F(DirectorTest, StoppingTheFrameLoopHaltsEverythingButTheClock) {
  instrument();
  struct CountingRenderer : Renderer {
    void render(Scene&) override { ++frames; }
    int frames = 0;
  };
  auto renderer = std::make_shared<CountingRenderer>();
  harness.director().setRenderer(renderer);
  // One normal frame sets the baseline of 1 for ticks, steps, rendered frames and total frames,
  // which the stopped period must leave unchanged.
  harness.runFrames(1);

  harness.director().stopAnimation();
  const double before = harness.elapsedSeconds();
  // The touch is put straight into the director's queue, and the task is posted while the loop is
  // stopped. Both have to wait there: they are neither handled now nor dropped, and the first
  // frame after startAnimation() delivers them.
  harness.director().queueTouchBegan(0, {1, 1});
  int tasks = 0;
  harness.director().postToMainThread([&] { ++tasks; });
  harness.runSeconds(2.0);
  EXPECT_NEAR(harness.elapsedSeconds() - before, 2.0, 1e-9);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(tasks, 0);
  EXPECT_EQ(renderer->frames, 1);
  EXPECT_EQ(harness.director().getTotalFrames(), 1u);

  harness.director().startAnimation();
  harness.runFrames(1);
  EXPECT_EQ(ticks, 2) << "the schedules go on where they were, not two seconds later";
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(renderer->frames, 2);
}

TEST_F(DirectorTest, FrameStepsRunInTheirDocumentedOrder) {
  auto log = std::make_shared<ProbeNode::Log>();
  // The pieces are set up in a different order from the one expected in the log, so the result
  // comes from the frame's own steps: scene change, posted tasks, input, then actions.
  auto next = Scene::create();
  next->addChild(ProbeNode::create("next scene", log));
  auto listener = EventListenerKeyboard::create();
  listener->onKeyReleased = [&](KeyCode, Event*) { log->push_back("input"); };
  harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                  next.get());
  next->schedule([&](float) { log->push_back("timer"); }, "t", 0.0f);
  next->runAction(CallFunc::create([&] { log->push_back("action"); }));
  harness.director().replaceScene(next);
  harness.director().postToMainThread([&] { log->push_back("task"); });
  harness.director().queueKeyReleased(KeyCode::Back);
  harness.runFrames(1);
  EXPECT_EQ(*log, (ProbeNode::Log{"enter next scene", "task", "input", "action"}))
      << "a scene that enters in this frame takes its actions' first steps in it and starts "
         "its timers with the next";
  // The second frame adds just "timer". The task and the key were used up in the first frame, and
  // the CallFunc was a single action that has finished.
  harness.runFrames(1);
  EXPECT_EQ(*log, (ProbeNode::Log{"enter next scene", "task", "input", "action", "timer"}));
}

TEST_F(DirectorTest, ReplaceSceneFromACallbackOfTheOldSceneIsSafe) {
  auto log = std::make_shared<ProbeNode::Log>();
  auto old = ProbeNode::create("old", log);
  scene->addChild(old);
  ProbeNode* raw = old.get();
  // `raw` is captured by value because `old` is reset before the action runs; reading `old` inside
  // the callback would give a null pointer.
  old->runAction(CallFunc::create([&, raw] {
    harness.director().replaceScene(Scene::create());
    raw->setPosition(5, 5);  // still alive and still running
    log->push_back(raw->isRunning() ? "callback in running scene" : "?");
  }));
  // From here the test no longer holds the node, so "~old" can appear in the log as soon as the
  // old scene lets go of it.
  old.reset();
  harness.runFrames(1);
  // replaceScene() during a frame is a request: the old scene stays the running one to the end of
  // that frame, and the next frame makes the switch.
  Scene* first = harness.director().getRunningScene();
  EXPECT_EQ(first, scene);
  harness.runFrames(1);
  // Only the address is compared, since the old scene may be gone. The new scene was created while
  // the old one was alive, so the two addresses cannot be equal.
  EXPECT_NE(harness.director().getRunningScene(), scene);
  EXPECT_TRUE(harness.director().getRunningScene()->isRunning());
  EXPECT_EQ(*log, (ProbeNode::Log{"enter old", "callback in running scene", "exit old", "~old"}));
}

TEST_F(DirectorTest, TasksPostedFromAnotherThreadRunOnTheMainThreadNextFrame) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      harness.director().postToMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    }
    posted = true;
  });
  // Joining before any frame runs means the worker has finished posting, and `ranOn` is touched by
  // one thread alone, so it needs no lock. Posting must not run the task on the worker, hence the
  // check that the list is still empty.
  worker.join();
  ASSERT_TRUE(posted);
  EXPECT_TRUE(ranOn.empty());
  harness.runFrames(1);
  ASSERT_EQ(ranOn.size(), 3u);
  for (const auto id : ranOn) EXPECT_EQ(id, mainThread);
}

TEST_F(DirectorTest, ATaskPostedByATaskWaitsForTheNextFrame) {
  int second = 0;
  // Frame 1 runs the outer task, which posts the inner one; frame 2 runs the inner one. A task
  // that posts itself again therefore cannot keep a single frame going for ever.
  harness.director().postToMainThread(
      [&] { harness.director().postToMainThread([&] { ++second; }); });
  harness.runFrames(1);
  EXPECT_EQ(second, 0);
  harness.runFrames(1);
  EXPECT_EQ(second, 1);
}

TEST_F(DirectorTest, ObjectsKeptAliveUntilTheEndOfTheFrame) {
  auto log = std::make_shared<ProbeNode::Log>();
  // The temporary pointer is the test's only hold on the node, so the director alone keeps it
  // alive. It never joins a scene, which is why no enter or exit is logged.
  harness.director().keepAliveUntilEndOfFrame(ProbeNode::create("kept", log));
  EXPECT_TRUE(log->empty());
  harness.runFrames(1);
  EXPECT_EQ(*log, ProbeNode::Log{"~kept"});
}

TEST_F(DirectorTest, ResetRunsTheHooksAndRestoresTheDefaults) {
  int resets = 0;
  // The returned id is what removeResetHook() needs. Hooks survive a reset, so without that
  // removal the second reset() would raise `resets` to 2.
  const int hook = harness.director().addResetHook([&] { ++resets; });
  harness.director().pause();
  harness.director().stopAnimation();
  // With the loop stopped and no frame run, this key stays pending, which gives reset() something
  // to discard.
  harness.director().queueKeyPressed(KeyCode::Enter);
  instrument();
  harness.director().reset();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(harness.director().getRunningScene(), nullptr);
  EXPECT_FALSE(harness.director().isPaused());
  EXPECT_TRUE(harness.director().isAnimating());
  EXPECT_EQ(harness.director().getPendingInputCount(), 0u);
  EXPECT_EQ(harness.director().getScheduler()->getTimerCount(), 0u);
  EXPECT_EQ(harness.director().getActionManager()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(harness.director().getEventDispatcher()->getListenerCount(), 0u);
  EXPECT_EQ(harness.director().getVirtualClock(), nullptr);
  harness.director().removeResetHook(hook);
  harness.director().reset();
  EXPECT_EQ(resets, 1);
}

TEST(RenderView, ExactFitScalesEachAxisOnItsOwn) {
  struct Case {
    Size frame;
    Vec2 windowPixel;
    Vec2 designPoint;
  };
  // Window pixels start at the top left with y down, design points at the bottom left with y up.
  // For the last case x is 256 * 960 / 1024 = 240, and y is (768 - 768) * 540 / 768 = 0.
  const Case cases[] = {
      {{1920, 1080}, {0, 0}, {0, 540}},        // top left of the window
      {{1920, 1080}, {1920, 1080}, {960, 0}},  // bottom right
      {{1024, 768}, {512, 384}, {480, 270}},   // 4:3, stretched: the centre stays the centre
      {{1024, 768}, {256, 768}, {240, 0}},
  };
  for (const Case& c : cases) {
    auto view = RenderView::create("My Game", c.frame);
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::ExactFit);
    const Vec2 design = view->convertWindowToDesign(c.windowPixel);
    EXPECT_NEAR(design.x, c.designPoint.x, 1e-3f);
    EXPECT_NEAR(design.y, c.designPoint.y, 1e-3f);
    // Converting back must return the original pixel, so the two conversions have to undo each
    // other on both axes, even when the axes scale differently.
    const Vec2 back = view->convertDesignToWindow(design);
    EXPECT_NEAR(back.x, c.windowPixel.x, 1e-3f);
    EXPECT_NEAR(back.y, c.windowPixel.y, 1e-3f);
    EXPECT_EQ(view->getVisibleSize(), Size(960, 540));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
  }
}

TEST(RealTime, FramesMeasureTheClockAndClampStalls) {
  // Time moves only when the test changes `seconds`. The cast drops fractions, so steps must be
  // whole seconds to be seen.
  class ManualClock : public Clock {
   public:
    WallTime now() const override { return {static_cast<std::int64_t>(seconds), 0}; }
    double seconds = 100;
  };
  EngineHarness harness;
  auto clock = std::make_shared<ManualClock>();
  harness.director().setClock(clock);
  harness.runFrames(1);
  EXPECT_EQ(harness.director().getDeltaTime(), 0.0) << "the first frame has no past";
  // A jump of 10 seconds stands for a stall; the delta must come out as exactly the cap, not as
  // 10.
  clock->seconds += 10;
  harness.runFrames(1);
  EXPECT_EQ(harness.director().getDeltaTime(), Director::kMaxFrameSeconds);
}

}  // namespace
}  // namespace engine

/*
 * Drives a scene through a counted number of frames and checks which scheduled callbacks run, on
 * which frame, in what order and with what dt. The fixture starts an empty scene with one node on
 * it; a test schedules lambdas on that node that write into local variables, runs the harness and
 * then compares what was gathered. Times become frame counts at sixty frames a second, so 0.2 s
 * means frame 12. Later tests cover nodes that enter late, member functions as callbacks, one-shot
 * timers, overlong frames and a node that removes itself.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "probe_node.h"

namespace engine {
namespace {

using testing::EngineHarness;

// The harness is declared before the scene because the constructor's initializer list uses it to
// make the scene, and members are built in declaration order.
class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() : scene(harness.runEmptyScene()) {
    node = Node::create();
    scene->addChild(node);
  }

  EngineHarness harness;
  Scene* scene;
  RefPtr<Node> node;
};

// One case of the cadence test: an interval in seconds and the calls expected in sixty frames.
struct Cadence {
  float interval;
  int callsInOneSecond;
};

// The name a case goes by in the test list: stable from build to build.
std::string caseName(const Cadence& c) {
  // Adding 0.5 before the cast rounds to the nearest millisecond, so a float product a hair under
  // 30 still gives "every_30_ms" and not 29. Two intervals that round to the same millisecond
  // would give two cases the same name, which GoogleTest rejects.
  return "every_" + std::to_string(static_cast<int>(c.interval * 1000 + 0.5f)) + "_ms";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Cadence.
void PrintTo(const Cadence& c, std::ostream* out) {
  *out << caseName(c);
}

class SchedulerCadence : public SchedulerTest, public ::testing::WithParamInterface<Cadence> {};

TEST_P(SchedulerCadence, CallsPerSecondAtSixtyFramesAndDtNeverBelowTheInterval) {
  const Cadence c = GetParam();
  std::vector<float> dts;
  node->schedule([&](float dt) { dts.push_back(dt); }, "tick", c.interval);
  harness.runSeconds(1.0);
  EXPECT_EQ(static_cast<int>(dts.size()), c.callsInOneSecond);
  for (float dt : dts) {
    // The small slack absorbs float rounding in the summed frame times.
    EXPECT_GE(dt, c.interval - 1e-6f);
    // A timer that comes due between two frames waits for the next one, so dt may exceed the
    // interval by up to one frame, 1/60 s.
    EXPECT_LT(dt, c.interval + 1.0f / 60.0f + 1e-6f) << "at most one frame late";
  }
}

// Apart from the zero interval, each count is one second divided by the interval, rounded down: 1
// / 0.3 = 3.33 gives 3 and 1 / 0.03 = 33.3 gives 33. For 0.2, 0.02 and 1.0 the last call falls
// exactly on frame 60 and has to be counted.
INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerCadence,
                         ::testing::Values(Cadence{0.0f, 60},   // every frame
                                           Cadence{0.2f, 5},    // exactly every 12th frame
                                           Cadence{0.3f, 3},    // every 18th
                                           Cadence{0.03f, 33},  // 5 calls per 9 frames
                                           Cadence{0.02f,
                                                   50},  // the joystick's knob: 5 per 6 frames
                                           Cadence{1.0f, 1}),
                         [](const auto& param) { return caseName(param.param); });

// Nine seconds are 540 frames, and 5 calls per 9 frames make 300. A timer that started from zero
// after each call would fire on every second frame and reach only 270, so this long run shows that
// the remainder is carried over.
TEST_F(SchedulerTest, ThirtyMillisecondTickAveragesThirtyThreeAndAThirdPerSecond) {
  int calls = 0;
  node->schedule([&](float) { ++calls; }, "move", 0.03f);
  harness.runSeconds(9.0);
  EXPECT_EQ(calls, 300);
}

TEST_F(SchedulerTest, TwoHundredMillisecondTickFiresOnEveryTwelfthFrame) {
  std::vector<std::uint64_t> frames;
  node->schedule([&](float) { frames.push_back(harness.director().getTotalFrames()); }, "spawn",
                 0.2f);
  harness.runFrames(36);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{12, 24, 36}));
}

TEST_F(SchedulerTest, ReschedulingOnlySetsTheIntervalAgain) {
  int first = 0, second = 0;
  node->schedule([&](float) { ++first; }, "tick", 0.5f);
  // Twenty frames are 0.333 s, short of the 0.5 s interval, so nothing has fired yet. That is
  // already more than the new 0.2 s, which is why the single frame run after rescheduling is
  // enough for a call.
  harness.runFrames(20);
  node->schedule([&](float) { ++second; }, "tick", 0.2f);  // already scheduled
  EXPECT_EQ(harness.director().getScheduler()->getTimerCount(), 1u);
  EXPECT_FLOAT_EQ(harness.director().getScheduler()->getInterval("tick", node.get()), 0.2f);
  harness.runFrames(1);
  EXPECT_EQ(first, 1) << "the time gathered so far counts towards the new interval";
  EXPECT_EQ(second, 0) << "the callback first given stays";
}

// Two passes give "abc" twice. The missing 'x' shows that rescheduling an existing key keeps the
// old callback, and 'c' shows that the same key on another node is a separate timer.
TEST_F(SchedulerTest, TimersFireInTheOrderFirstScheduled) {
  std::string order;
  node->schedule([&](float) { order += 'a'; }, "a", 0.0f);
  node->schedule([&](float) { order += 'b'; }, "b", 0.0f);
  auto other = Node::create();
  scene->addChild(other);
  other->schedule([&](float) { order += 'c'; }, "a", 0.0f);  // same key, other target
  node->schedule([&](float) { order += 'x'; }, "a", 0.0f);   // reschedule keeps its place
  harness.runFrames(2);
  EXPECT_EQ(order, "abcabc");
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleDuringThePass) {
  std::string order;
  node->schedule(
      [&](float) {
        order += 'a';
        // The lambda goes on using its captures after this line, so the callable has to stay alive
        // until it returns even though its timer is gone.
        node->unschedule("a");  // itself
        node->unschedule("b");  // one still due this frame
        node->schedule([&](float) { order += 'n'; }, "new", 0.0f);
      },
      "a", 0.0f);
  node->schedule([&](float) { order += 'b'; }, "b", 0.0f);
  harness.runFrames(1);
  EXPECT_EQ(order, "a") << "no double call, and a new timer waits for the next frame";
  harness.runFrames(2);
  EXPECT_EQ(order, "ann");
}

TEST_F(SchedulerTest, ANodeOffTheStageWaitsAndStartsWhenItEnters) {
  auto loader = Layer::create();
  std::vector<double> callTimes;
  loader->schedule([&](float) { callTimes.push_back(harness.elapsedSeconds()); }, "load", 0.3f);
  // One second is more than three intervals. If time were gathered off the stage, the first call
  // would come right after entering and not 0.3 s later.
  harness.runFrames(60);
  EXPECT_TRUE(callTimes.empty());

  const double entered = harness.elapsedSeconds();
  scene->addChild(loader);
  harness.runSeconds(0.6);
  ASSERT_EQ(callTimes.size(), 2u);
  EXPECT_NEAR(callTimes[0] - entered, 0.3, 1e-9) << "first call 0.3 s after entering";
  EXPECT_NEAR(callTimes[1] - entered, 0.6, 1e-9);
}

// A node class with members scheduled the way game code writes them.
class Ticker : public Node {
 public:
  // The two members differ in signature, one taking dt and one taking nothing, so that both forms
  // of schedule are exercised.
  void spawnTick(float dt) {
    ++spawns;
    lastDt = dt;
  }
  void moveTick() { ++moves; }
  int spawns = 0;
  int moves = 0;
  float lastDt = 0;
};

TEST_F(SchedulerTest, MemberFunctionForms) {
  auto ticker = makeRef<Ticker>();
  scene->addChild(ticker);
  ticker->schedule(&Ticker::spawnTick, 0.2f);
  ticker->schedule(&Ticker::moveTick, 0.03f);
  EXPECT_TRUE(ticker->isScheduled(&Ticker::spawnTick));
  EXPECT_TRUE(ticker->isScheduled(&Ticker::moveTick));
  harness.runSeconds(1.0);
  EXPECT_EQ(ticker->spawns, 5);
  EXPECT_EQ(ticker->moves, 33);
  EXPECT_NEAR(ticker->lastDt, 0.2f, 1e-6f);

  ticker->unschedule(&Ticker::moveTick);
  EXPECT_FALSE(ticker->isScheduled(&Ticker::moveTick));
  EXPECT_TRUE(ticker->isScheduled(&Ticker::spawnTick));
  ticker->unscheduleAllCallbacks();
  // Another full second would add 5 and 33 calls if either timer were still running.
  harness.runSeconds(1.0);
  EXPECT_EQ(ticker->spawns, 5);
  EXPECT_EQ(ticker->moves, 33);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
  std::vector<std::uint64_t> frames;
  node->scheduleOnce([&](float) { frames.push_back(harness.director().getTotalFrames()); }, 0.5f,
                     "later");
  // Two seconds would leave room for four calls of a repeating 0.5 s timer; only the one on frame
  // 30 may appear.
  harness.runSeconds(2.0);
  EXPECT_EQ(frames, std::vector<std::uint64_t>{30});
  EXPECT_FALSE(node->isScheduled("later"));
}

TEST_F(SchedulerTest, ALongFrameGivesOneCallAndDropsTheBacklog) {
  int calls = 0;
  node->schedule([&](float) { ++calls; }, "tick", 0.1f);
  harness.director().setAnimationInterval(0.35);  // one frame spans three intervals
  harness.runFrames(1);
  EXPECT_EQ(calls, 1);
  harness.director().setAnimationInterval(1.0 / 60.0);
  // Five frames are 0.083 s, just under the interval, and the sixth reaches 0.1 s. Had the 0.05 s
  // left over from the long frame been carried, the second call would already have come on the
  // third of these frames.
  harness.runFrames(5);
  EXPECT_EQ(calls, 1) << "the remainder was dropped, not carried";
  harness.runFrames(1);
  EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ACallbackThatRemovesItsOwnNodeSurvivesTheCall) {
  auto log = std::make_shared<test::ProbeNode::Log>();
  auto panel = test::ProbeNode::create("panel", log);
  scene->addChild(panel);
  test::ProbeNode* raw = panel.get();
  // The lambda captures a plain pointer because a counted reference would itself keep the panel
  // alive and hide what is tested here.
  panel->schedule(
      [raw, log](float) {
        raw->removeFromParent();  // with cleanup: this timer is unscheduled too
        raw->setPosition(3, 4);
        log->push_back(raw->isScheduled("close") ? "still scheduled" : "unscheduled");
      },
      "close", 0.1f);
  // Gives up the test's own reference, so that removal from the scene inside the callback can end
  // the panel's life. "~panel" coming last in the log shows that the node outlives the running
  // call.
  panel.reset();
  harness.runSeconds(1.0);
  EXPECT_EQ(*log, (test::ProbeNode::Log{"enter panel", "exit panel", "unscheduled", "~panel"}));
}

}  // namespace
}  // namespace engine

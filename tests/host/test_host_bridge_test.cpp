/*
 * Checks the scripted host that other tests rely on: it records the steps made through it and
 * fails where it is told to. The tests drive it through callActivity and askMusic, then compare
 * the recorded steps, their success flags and their times. Records pile up until clearCalls(), so
 * a test that checks a second sequence clears the first. A virtual clock supplies the times, which
 * makes them exact.
 */
#include "host/test/test_host_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "tests/host/main_queue.h"

namespace {

using Kind = host::TestHostBridge::CallKind;

// A record without its time, for comparing sequences.
struct Step {
  Kind kind;
  std::string op;
  bool succeeded;
  // Lets whole sequences be compared with one vector equality that covers kind, name and success.
  bool operator==(const Step&) const = default;
};

// GoogleTest uses this operator to print steps when a comparison fails: the kind as a number, the
// operation, then + for success or - for failure. It has to be in the same namespace as Step to be
// found.
std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << static_cast<int>(step.kind) << ":" << step.op << (step.succeeded ? "+" : "-");
}

class TestHost : public ::testing::Test {
 protected:
  // Declared before the bridge, whose time function reads this clock, so the clock is built first
  // and destroyed last.
  engine::VirtualClock clock;
  MainQueue queue;
  host::TestHostBridge bridge{queue.poster(), [this] { return clock.elapsedSeconds(); }};

  std::vector<Step> steps() const {
    std::vector<Step> out;
    for (const auto& call : bridge.calls()) out.push_back({call.kind, call.op, call.succeeded});
    return out;
  }
};

TEST_F(TestHost, RecordsEveryStepOfAnInstanceCallWithItsTime) {
  clock.advance(1.5);
  callActivity(bridge, "exitGame2");
  clock.advance(0.25);
  callActivity(bridge, "pay7");

  EXPECT_EQ(steps(), (std::vector<Step>{
                         {Kind::kResolveStatic, "getInstance", true},
                         {Kind::kCallObject, "getInstance", true},
                         {Kind::kResolveMethod, "exitGame2", true},
                         {Kind::kCallVoid, "exitGame2", true},
                         {Kind::kResolveStatic, "getInstance", true},
                         {Kind::kCallObject, "getInstance", true},
                         {Kind::kResolveMethod, "pay7", true},
                         {Kind::kCallVoid, "pay7", true},
                     }));
  // The clock stood at 1.5 during the first call and was moved by 0.25 before the second, so the
  // first record reads 1.5 and the last 1.75.
  const auto calls = bridge.calls();
  EXPECT_DOUBLE_EQ(calls.front().timeSeconds, 1.5);
  EXPECT_DOUBLE_EQ(calls.back().timeSeconds, 1.75);
  EXPECT_EQ(bridge.timesCalled("exitGame2"), 1);
  // getInstance appears in four records, two resolutions and two calls. The count is 2 because
  // resolutions are left out.
  EXPECT_EQ(bridge.timesCalled("getInstance"), 2);

  bridge.clearCalls();
  EXPECT_TRUE(bridge.calls().empty());
}

TEST_F(TestHost, StopsWhereItIsToldToFail) {
  struct Case {
    const char* failing;  // a resolution that fails, or null
    bool instanceNull;
    std::vector<Step> expected;
  };
  // Each case lists the steps up to the point where callActivity gives up. With a null instance
  // the method is still resolved, because callActivity looks it up before testing the object, but
  // no kCallVoid step follows.
  const std::vector<Case> cases = {
      {"getInstance", false, {{Kind::kResolveStatic, "getInstance", false}}},
      {"exitGame1",
       false,
       {{Kind::kResolveStatic, "getInstance", true},
        {Kind::kCallObject, "getInstance", true},
        {Kind::kResolveMethod, "exitGame1", false}}},
      {nullptr,
       true,
       {{Kind::kResolveStatic, "getInstance", true},
        {Kind::kCallObject, "getInstance", false},
        {Kind::kResolveMethod, "exitGame1", true}}},
  };
  for (const Case& c : cases) {
    if (c.failing) bridge.failResolution(c.failing);
    bridge.setInstanceNull(c.instanceNull);
    callActivity(bridge, "exitGame1");
    EXPECT_EQ(steps(), c.expected) << (c.failing ? c.failing : "null instance");
    EXPECT_EQ(bridge.timesCalled("exitGame1"), 0);
    // Undoes the failure and clears the records, so the next case starts from a host that resolves
    // everything again.
    if (c.failing) bridge.allowResolution(c.failing);
    bridge.clearCalls();
  }

  // With the faults withdrawn the same call goes through, which shows that the zero counts above
  // came from the faults.
  bridge.setInstanceNull(false);
  callActivity(bridge, "exitGame1");
  EXPECT_EQ(bridge.timesCalled("exitGame1"), 1);
}

TEST_F(TestHost, AnswersIsMusicPlayAsSetAndFailsAsTold) {
  bool music = false;
  askMusic(bridge, music);
  EXPECT_TRUE(music);  // the default answer

  bridge.setMusicPlay(false);
  askMusic(bridge, music);
  EXPECT_FALSE(music);

  bridge.setMusicPlay(true);
  // The host would now answer true, but the question cannot be resolved. The variable keeps the
  // false from the previous answer, and the count stays at 2 because the third attempt never
  // became a call.
  bridge.failResolution("isMusicPlay");
  askMusic(bridge, music);
  EXPECT_FALSE(music);  // kept: the host could not be asked
  EXPECT_EQ(bridge.timesCalled("isMusicPlay"), 2);
}

// A lookup must match the name, the descriptor and whether the operation is static; being right on
// two of the three is not enough.
TEST_F(TestHost, ResolvesOnlyTheActivitysOperationsWithTheirDescriptors) {
  EXPECT_TRUE(bridge.resolveMethod("pay13", "()V"));
  EXPECT_FALSE(bridge.resolveMethod("pay14", "()V"));
  EXPECT_FALSE(bridge.resolveMethod("exitGame3", "()V"));
  EXPECT_FALSE(bridge.resolveMethod("exitGame2", "()Z"));
  EXPECT_FALSE(bridge.resolveMethod("isMusicPlay", "()V"));  // static, not an instance method
  EXPECT_FALSE(bridge.resolveStatic("exitGame2", "()V"));    // the other way round
  EXPECT_FALSE(bridge.resolveStatic("getInstance", "()V"));
  EXPECT_FALSE(bridge.resolveStatic("isMusicPlay", "(I)Z"));
  // The length of 11 covers the nine letters of exitGame2, a zero byte and an x. A comparison that
  // stopped at the zero byte would wrongly accept this name.
  EXPECT_FALSE(bridge.resolveMethod(std::string_view("exitGame2\0x", 11), "()V"));
}

TEST_F(TestHost, CallOfTheWrongKindReachesNoHost) {
  const auto getInstance = bridge.resolveStatic("getInstance", "()Ljava/lang/Object;");
  const auto isMusicPlay = bridge.resolveStatic("isMusicPlay", "()Z");
  ASSERT_TRUE(getInstance && isMusicPlay);
  // The two resolutions were recorded as well, so they are removed before checking that the
  // mismatched calls record nothing.
  bridge.clearCalls();

  // The handle is for an operation that returns an object, so asking it for a boolean yields
  // false. The reverse mismatch yields a null object.
  EXPECT_FALSE(bridge.callBoolean(*getInstance));
  EXPECT_TRUE(bridge.callObject(*isMusicPlay).isNull());
  EXPECT_TRUE(bridge.calls().empty());
}

// An object belongs to the bridge that produced it. The foreign one is not null, so a null check
// alone would let it through; the empty object covers the plain null case, and neither counts as a
// call.
TEST_F(TestHost, ObjectOfAnotherBridgeIsNotCalled) {
  host::TestHostBridge other{queue.poster(), [] { return 0.0; }};
  const auto getInstance = other.resolveStatic("getInstance", "()Ljava/lang/Object;");
  ASSERT_TRUE(getInstance);
  const host::HostObject foreign = other.callObject(*getInstance);
  const auto exitGame2 = bridge.resolveMethod("exitGame2", "()V");
  ASSERT_TRUE(exitGame2 && !foreign.isNull());

  bridge.callVoid(foreign, *exitGame2);
  bridge.callVoid(host::HostObject(), *exitGame2);
  EXPECT_EQ(bridge.timesCalled("exitGame2"), 0);
}

}  // namespace

/*
 * Checks the parts of the host bridge that do not depend on a particular host: reading method
 * descriptors, holding the current bridge, and carrying credited points to the main thread. A
 * credit is posted as a task to a MainQueue and reaches the handler when the test drains that
 * queue, so the tests look at the state before and after drain(). The current bridge is shared by
 * the whole process, so a test that sets one also clears it again.
 */
#include "host/bridge/host_bridge.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "host/bridge/activity_operations.h"
#include "host/test/test_host_bridge.h"
#include "tests/host/main_queue.h"

namespace {

using host::ReturnKind;

TEST(MethodDescriptor, ReturnKindOfNoArgumentMethods) {
  struct Case {
    const char* descriptor;
    std::optional<ReturnKind> expected;
  };
  // An object return needs a class name closed by a single semicolon, which is why "()L;" and
  // "()La;b;" fail. Arrays count as objects whatever they hold, but what follows the brackets must
  // itself be a valid type: "()[I" passes and "()[X" does not.
  const Case cases[] = {
      {"()V", ReturnKind::kVoid},
      {"()Z", ReturnKind::kBoolean},
      {"()Ljava/lang/Object;", ReturnKind::kObject},
      {"()[I", ReturnKind::kObject},
      {"()[[Ljava/lang/String;", ReturnKind::kObject},
      {"(I)V", std::nullopt},  // arguments are not supported
      {"()I", std::nullopt},   // nor other return types
      {"()", std::nullopt},
      {"", std::nullopt},
      {"V", std::nullopt},
      {"()VV", std::nullopt},
      {"()L;", std::nullopt},
      {"()Ljava/lang/Object", std::nullopt},
      {"()La;b;", std::nullopt},
      {"()[", std::nullopt},
      {"()[X", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::returnKindOf(c.descriptor), c.expected) << c.descriptor;
  }
}

TEST(CurrentHostBridge, WithNoneSetEveryResolutionFails) {
  host::setHostBridge(nullptr);
  const std::shared_ptr<host::HostBridge> bridge = host::hostBridge();
  ASSERT_NE(bridge, nullptr);
  for (const host::ActivityOperation& op : host::kActivityOperations) {
    if (op.isStatic) {
      EXPECT_FALSE(bridge->resolveStatic(op.name, op.descriptor)) << op.name;
    } else {
      EXPECT_FALSE(bridge->resolveMethod(op.name, op.descriptor)) << op.name;
    }
  }
  bool music = true;
  askMusic(*bridge, music);
  EXPECT_TRUE(music);
  callActivity(*bridge, "exitGame1");  // a no-op, not a crash
}

TEST(CurrentHostBridge, IsTheOneSetUntilCleared) {
  MainQueue queue;
  auto test = std::make_shared<host::TestHostBridge>(queue.poster(), [] { return 0.0; });
  host::setHostBridge(test);
  EXPECT_EQ(host::hostBridge(), test);

  host::setHostBridge(nullptr);
  EXPECT_NE(host::hostBridge(), test);
  EXPECT_FALSE(host::hostBridge()->resolveStatic("getInstance", "()Ljava/lang/Object;"));
}

// Gives each test a bridge that posts to its own queue, with a clock fixed at zero because times
// play no part here. The bridge is held by shared_ptr so that a test can destroy it while a credit
// is still queued.
class PointCarrying : public ::testing::Test {
 protected:
  MainQueue queue;
  std::shared_ptr<host::TestHostBridge> bridge =
      std::make_shared<host::TestHostBridge>(queue.poster(), [] { return 0.0; });
  std::vector<std::int32_t> received;
  std::vector<std::thread::id> handlerThreads;

  void SetUp() override {
    bridge->setPointHandler([this](std::int32_t amount) {
      received.push_back(amount);
      handlerThreads.push_back(std::this_thread::get_id());
    });
  }
};

TEST_F(PointCarrying, CreditFromAnotherThreadRunsOnlyWhenTheMainThreadDrains) {
  const std::vector<std::int32_t> amounts = {500, -20, 0, INT32_MAX, INT32_MIN};
  for (const std::int32_t amount : amounts) bridge->credit(amount);

  // The posts have already happened, yet nothing has reached the handler. Since the handler runs
  // inside drain() on this thread, the test can read the vectors without a lock.
  EXPECT_TRUE(received.empty());
  ASSERT_EQ(queue.postingThreads().size(), amounts.size());
  for (const std::thread::id poster : queue.postingThreads()) {
    EXPECT_NE(poster, std::this_thread::get_id());
  }

  EXPECT_EQ(queue.drain(), amounts.size());
  EXPECT_EQ(received, amounts);
  for (const std::thread::id thread : handlerThreads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(PointCarrying, CreditOnTheMainThreadIsPostedAsWell) {
  // Calling getPoint directly on the main thread takes the same route through the queue, so a
  // handler is not entered from inside the call that credits.
  bridge->getPoint(42);
  EXPECT_TRUE(received.empty());
  queue.drain();
  EXPECT_EQ(received, std::vector<std::int32_t>{42});
}

TEST_F(PointCarrying, CreditWithNoHandlerOrNoBridgeIsDropped) {
  // An empty function removes the handler; the task for 100 still runs in drain() but has nobody
  // to tell.
  bridge->setPointHandler({});
  bridge->credit(100);
  queue.drain();

  bridge->setPointHandler([this](std::int32_t amount) { received.push_back(amount); });
  bridge->credit(200);
  // This drops the only owner, so the task for 200 outlives its bridge and must notice that
  // instead of using it.
  bridge.reset();  // the bridge goes while its credit waits in the queue
  queue.drain();
  EXPECT_TRUE(received.empty());
}

TEST_F(PointCarrying, TheObserverHearsEachCreditInItsTaskJustBeforeTheHandler) {
  std::vector<std::string> heard;
  bridge->setPointObserver(
      [&heard](std::int32_t amount) { heard.push_back("observer " + std::to_string(amount)); });
  bridge->setPointHandler(
      [&heard](std::int32_t amount) { heard.push_back("handler " + std::to_string(amount)); });
  // Two credits are queued before draining, so the expected order shows that observer and handler
  // run as a pair for each credit, not all observers first.
  bridge->getPoint(300);
  bridge->getPoint(5);
  EXPECT_TRUE(heard.empty()) << "nothing before the main thread runs the tasks";
  queue.drain();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"observer 300", "handler 300", "observer 5", "handler 5"}));
}

// Both credits are queued under the first handler, but the handler is looked up when a task runs.
// Credit 1 is recorded as 1 and installs the replacement, which then records credit 2 as -2.
TEST_F(PointCarrying, HandlerMayReplaceItselfWhileItRuns) {
  bridge->setPointHandler([this](std::int32_t amount) {
    received.push_back(amount);
    bridge->setPointHandler([this](std::int32_t later) { received.push_back(-later); });
  });
  bridge->credit(1);
  bridge->credit(2);
  queue.drain();
  EXPECT_EQ(received, (std::vector<std::int32_t>{1, -2}));
}

}  // namespace

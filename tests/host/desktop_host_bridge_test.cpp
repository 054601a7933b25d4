#include "host/desktop/desktop_host_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/bridge/activity_operations.h"
#include "tests/host/main_queue.h"

namespace {

using host::DesktopHostBridge;

TEST(DesktopHost, AnswersIsMusicPlayFromItsSetting) {
  MainQueue queue;
  for (const bool setting : {true, false}) {
    DesktopHostBridge bridge(queue.poster(), {.musicPlay = setting});
    bool music = !setting;
    askMusic(bridge, music);
    EXPECT_EQ(music, setting);
  }
  DesktopHostBridge byDefault(queue.poster());
  bool music = false;
  askMusic(byDefault, music);
  EXPECT_TRUE(music);
}

TEST(DesktopHost, BothExitsCallTheExitHandler) {
  MainQueue queue;
  DesktopHostBridge bridge(queue.poster());
  callActivity(bridge, "exitGame1");  // no handler yet: nothing happens

  int exits = 0;
  bridge.setExitHandler([&] { ++exits; });
  callActivity(bridge, "exitGame1");
  callActivity(bridge, "exitGame2");
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(queue.drain(), 0u);
}

TEST(DesktopHost, PurchasesAreCreditedFromAnotherThreadWithTheirAmounts) {
  MainQueue queue;
  DesktopHostBridge bridge(queue.poster(), {.purchaseDelaySeconds = 0.001});
  std::vector<std::int32_t> received;
  bridge.setPointHandler([&](std::int32_t amount) { received.push_back(amount); });

  for (int n = 1; n <= 13; ++n) callActivity(bridge, "pay" + std::to_string(n));
  ASSERT_TRUE(queue.waitForPosts(13));
  for (const std::thread::id poster : queue.postingThreads()) {
    EXPECT_NE(poster, std::this_thread::get_id());
  }
  EXPECT_TRUE(received.empty());  // nothing runs before the main thread drains

  queue.drain();
  const std::vector<std::int32_t> expected(host::kCoinPackCoins.begin(),
                                           host::kCoinPackCoins.end());
  EXPECT_EQ(received, expected);
}

TEST(DesktopHost, GoingAwayAbandonsPurchasesStillWaiting) {
  MainQueue queue;
  {
    // An hour's delay: the destructor must not wait for it.
    DesktopHostBridge bridge(queue.poster(), {.purchaseDelaySeconds = 3600});
    callActivity(bridge, "pay3");
  }
  EXPECT_TRUE(queue.postingThreads().empty());
}

}  // namespace

// Where there are no threads the program's timer counts the delay: the
// credit comes from the timer's task, on the calling thread, and a task that
// fires after the bridge has gone credits nothing.
TEST(DesktopHost, WithATimerPurchasesWaitOnItInsteadOfAThread) {
  MainQueue queue;
  std::vector<std::pair<double, host::HostBridge::Task>> timers;
  DesktopHostBridge::Settings settings;
  settings.purchaseDelaySeconds = 2.5;
  settings.timer = [&](double seconds, host::HostBridge::Task task) {
    timers.emplace_back(seconds, std::move(task));
  };
  std::vector<std::int32_t> received;
  {
    DesktopHostBridge bridge(queue.poster(), settings);
    bridge.setPointHandler([&](std::int32_t amount) { received.push_back(amount); });
    callActivity(bridge, "pay5");
    callActivity(bridge, "pay13");
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].first, 2.5);
    EXPECT_TRUE(queue.postingThreads().empty());  // nothing before the timer fires

    timers[0].second();
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(received, std::vector<std::int32_t>{1200});
    EXPECT_EQ(queue.postingThreads(), std::vector<std::thread::id>{std::this_thread::get_id()});
  }
  timers[1].second();  // the bridge is gone
  EXPECT_EQ(queue.drain(), 0u);
  EXPECT_EQ(received, std::vector<std::int32_t>{1200});
}

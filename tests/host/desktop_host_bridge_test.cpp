#include "host/desktop/desktop_host_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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
  const std::vector<std::int32_t> expected(DesktopHostBridge::kPurchaseCoins.begin(),
                                           DesktopHostBridge::kPurchaseCoins.end());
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

// Coins bought through the Java activity: the purchase completes on a Java
// thread, which calls the native getPoint; the credit reaches the battle on
// the game's main thread, with the next frame, and never before.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "game/shell/coin_credit.h"
#include "tests/host_jni_game/jni_game.h"

namespace {

using CreditThroughJni = JniGame;

struct Coins {
  std::int64_t player = 0;
  std::string label;
  std::int64_t stored = 0;
  bool operator==(const Coins&) const = default;
};

Coins coinsOf(const rapidjson::Document& state) {
  const rapidjson::Value& battle = state["battle"];
  return {battle["player"]["coinsNumber"].GetInt64(), battle["coinsLabel"].GetString(),
          state["store"]["coinsNumber"].GetInt()};
}

TEST_F(CreditThroughJni, AJavaThreadsCreditIsAppliedOnTheMainThreadWithTheNextFrame) {
  Scenario game(phoneHost());
  game.run({"tap Button_2", "wait-for-scene battle 10"});
  ASSERT_EQ(coinsOf(game.state()), (Coins{500, "500", 500}));  // the first start's coins

  EXPECT_TRUE(creditFromJavaThread(500));
  // The Java thread has come and gone; it only queued the credit.
  EXPECT_EQ(coinsOf(game.state()), (Coins{500, "500", 500}));
  game.frames(1);
  EXPECT_EQ(coinsOf(game.state()), (Coins{1000, "1000", 1000}));

  // The game's own handler, watched: it runs on the thread that runs the
  // frames, and only there.
  std::vector<std::thread::id> handlerThreads;
  game.runner().hostBridge().setPointHandler([&](std::int32_t amount) {
    handlerThreads.push_back(std::this_thread::get_id());
    creditCoins(amount);
  });
  EXPECT_TRUE(creditFromJavaThread(250));
  EXPECT_TRUE(handlerThreads.empty());
  game.frames(1);
  EXPECT_EQ(handlerThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
  const rapidjson::Document state = game.state();
  EXPECT_EQ(coinsOf(state), (Coins{1250, "1250", 1250}));
  EXPECT_TRUE(state["battle"]["panels"].Empty());  // a credit opens and closes nothing
  EXPECT_EQ(takeCalls(), "isMusicPlay");           // and asks nothing of the host

  // The runner's credit command goes through whatever bridge the run has.
  game.run({"credit 100", "wait 0.0167"});
  EXPECT_EQ(coinsOf(game.state()), (Coins{1350, "1350", 1350}));
}

}  // namespace

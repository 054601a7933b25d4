// The title screen with a Java activity behind it: Java answers whether
// music is wanted and hears the back key; an activity that lacks an
// operation, or offers no instance, changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host_jni_game/jni_game.h"

namespace {

using TitleThroughJni = JniGame;

TEST_F(TitleThroughJni, JavaDecidesTheMusicAndHearsTheBackKey) {
  for (const bool musicPlay : {true, false}) {
    SCOPED_TRACE(musicPlay);
    setFlag("setMusicPlay", musicPlay);
    Scenario game(phoneHost());
    rapidjson::Document state = game.state();
    EXPECT_STREQ(state["scene"].GetString(), "title");
    EXPECT_EQ(state["isBgMusic"].GetBool(), musicPlay);
    EXPECT_EQ(soundsOf(state),
              musicPlay ? std::vector<std::string>{kTitleMusic} : std::vector<std::string>{});
    EXPECT_STREQ(state["title"]["musicButton"].GetString(), musicPlay ? "on" : "off");
    // Java keeps the record of what the host heard.
    EXPECT_FALSE(state.HasMember("hostCalls"));
    EXPECT_EQ(takeCalls(), "isMusicPlay");

    game.run({"key back", "wait 0.0167"});
    EXPECT_EQ(takeCalls(), "getInstance,exitGame2");
    EXPECT_STREQ(game.state()["scene"].GetString(), "title");  // leaving is the host's business
    EXPECT_FALSE(env->ExceptionCheck());
  }
}

TEST_F(TitleThroughJni, MissingOperationsAndANullInstanceChangeNothing) {
  struct Case {
    const char* what;
    const char* className;
    bool nullInstance;
    std::string launchCalls;   // what Java heard while the title was made
    std::string backKeyCalls;  // and on the back key
  };
  const Case cases[] = {
      // Only an exitGame2 with an argument: the back key finds nothing to call.
      {"no exitGame2()V", "com/pocketbrawl/game/AppActivityWithoutExit", false,
       "withoutExit.isMusicPlay", "withoutExit.getInstance"},
      // Only an isMusicPlay answering an int (0, were it called): music keeps
      // its start value; the rest of the activity still serves.
      {"no isMusicPlay()Z", "com/pocketbrawl/game/AppActivityWithoutMusic", false, "",
       "withoutMusic.getInstance,withoutMusic.exitGame2"},
      {"null instance", "com/pocketbrawl/game/AppActivity", true, "isMusicPlay", "getInstance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setFlag("setInstanceNull", c.nullInstance);
    Scenario game(hostOfClass(c.className));
    rapidjson::Document state = game.state();
    EXPECT_TRUE(state["isBgMusic"].GetBool());
    EXPECT_EQ(soundsOf(state), std::vector<std::string>{kTitleMusic});
    EXPECT_STREQ(state["title"]["musicButton"].GetString(), "on");
    EXPECT_EQ(takeCalls(), c.launchCalls);
    EXPECT_FALSE(env->ExceptionCheck());

    game.run({"key back", "wait 0.0167"});
    EXPECT_EQ(takeCalls(), c.backKeyCalls);
    state = game.state();
    EXPECT_STREQ(state["scene"].GetString(), "title");
    EXPECT_TRUE(state["isBgMusic"].GetBool());
    EXPECT_EQ(soundsOf(state), std::vector<std::string>{kTitleMusic});
    EXPECT_FALSE(env->ExceptionCheck());
  }
}

}  // namespace

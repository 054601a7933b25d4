// The title screen: music from the host, the music button, the start button
// and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "game/battle/battle_constants.h"
#include "tests/scenarios/scenario.h"

namespace {

using runner::RunnerOptions;

// One entry of the run's sound log, cut down to what the title tests compare. sounds() turns the
// whole log of a state into a list of these, and the tests match that list against the constants
// below, so an extra, missing or reordered sound fails as surely as a wrong one. The log's time
// "t" is left out, which is why the first test reads it separately.
struct Sound {
  std::string call;
  std::string file;
  bool loop = false;
  bool operator==(const Sound&) const = default;
};

// The log is cumulative from the start of the run, so an expected list must begin with the sounds
// of earlier steps. The strings are copied, so the result may outlive the state.
std::vector<Sound> sounds(const rapidjson::Document& state) {
  std::vector<Sound> result;
  for (const rapidjson::Value& s : state["sounds"].GetArray()) {
    Sound sound{s["call"].GetString(), "", false};
    // Not every entry carries a file or a loop flag, and rapidjson's operator[] asserts on an
    // absent member. An absent one leaves "" or false, the values kStopMusic is written with.
    if (s.HasMember("file")) sound.file = s["file"].GetString();
    if (s.HasMember("loop")) sound.loop = s["loop"].GetBool();
    result.push_back(sound);
  }
  return result;
}

const Sound kTitleMusic{"music", "music/yinyue.mp3", true};
const Sound kClick{"effect", "music/sound/button.wav", false};
const Sound kStopMusic{"stopMusic", "", false};

// Counts over the whole run, not since the last step.
int exitCalls(const rapidjson::Document& state) {
  const std::vector<std::string> ops = fieldOfEach(state["hostCalls"], "op");
  return static_cast<int>(std::count(ops.begin(), ops.end(), "exitGame2"));
}

TEST(TitleScenario, FirstStartShowsTheTitleWithItsMusic) {
  Scenario game;
  const rapidjson::Document state = game.state();
  EXPECT_STREQ(state["scene"].GetString(), "title");
  EXPECT_EQ(state["frame"].GetUint64(), 0u);
  EXPECT_TRUE(state["isBgMusic"].GetBool());
  EXPECT_EQ(sounds(state), std::vector<Sound>{kTitleMusic});
  EXPECT_DOUBLE_EQ(state["sounds"][0]["t"].GetDouble(), 0.0);
  EXPECT_STREQ(state["title"]["musicButton"].GetString(), "on");
  // Comparing the full list also proves that the title makes no other host call at the start.
  EXPECT_EQ(fieldOfEach(state["hostCalls"], "op"), std::vector<std::string>{"isMusicPlay"});
  // The title stores nothing: the first battle writes the progress.
  EXPECT_TRUE(state["store"].ObjectEmpty());
}

TEST(TitleScenario, MusicFollowsTheHost) {
  struct Case {
    const char* what;
    RunnerOptions options;
    bool music;
  };
  RunnerOptions off;
  off.music = false;
  RunnerOptions unanswered;
  unanswered.music = false;
  // Both cases set music to false, so only the missing answer can account for the different
  // result.
  unanswered.hostMissing = {"isMusicPlay"};  // music then keeps its start value: on
  for (const Case& c : {Case{"host says off", off, false}, Case{"no answer", unanswered, true}}) {
    SCOPED_TRACE(c.what);
    Scenario game(c.options);
    const rapidjson::Document state = game.state();
    EXPECT_EQ(state["isBgMusic"].GetBool(), c.music);
    EXPECT_EQ(sounds(state), c.music ? std::vector<Sound>{kTitleMusic} : std::vector<Sound>{});
    EXPECT_STREQ(state["title"]["musicButton"].GetString(), c.music ? "on" : "off");
  }
}

TEST(TitleScenario, MusicButtonTurnsMusicOffWithAClickAndOnWithout) {
  Scenario game;
  game.run({"tap Button_3"});
  rapidjson::Document state = game.state();
  EXPECT_FALSE(state["isBgMusic"].GetBool());
  // Here the click comes before the stop; the start button logs them the other way round.
  EXPECT_EQ(sounds(state), (std::vector<Sound>{kTitleMusic, kClick, kStopMusic}));
  EXPECT_STREQ(state["title"]["musicButton"].GetString(), "off");

  game.run({"tap Button_3"});
  state = game.state();
  EXPECT_TRUE(state["isBgMusic"].GetBool());
  EXPECT_EQ(sounds(state), (std::vector<Sound>{kTitleMusic, kClick, kStopMusic, kTitleMusic}));
  EXPECT_STREQ(state["title"]["musicButton"].GetString(), "on");
}

TEST(TitleScenario, StartButtonOpensTheLoadingScreen) {
  struct Case {
    bool music;
    std::vector<Sound> sounds;
  };
  // With music on, the title's own music heads the log. With it off, nothing played before the
  // tap, so the stop stands alone.
  const Case cases[] = {
      {true, {kTitleMusic, kStopMusic, kClick}},
      {false, {kStopMusic}},  // stopped again, and no click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    RunnerOptions options;
    options.music = c.music;
    Scenario game(options);
    game.run({"tap Button_2"});
    EXPECT_EQ(sounds(game.state()), c.sounds);
    // The loading screen takes over at the start of the next frame.
    EXPECT_TRUE(game.tryLine("wait-for-scene loading 0.0167").ok());
  }
}

TEST(TitleScenario, OnlyATouchLiftedOnTheButtonActs) {
  Scenario game;
  engine::Node* start = runner::findFrontMostByName(
      engine::Director::getInstance()->getRunningScene(), kStartButtonName);
  // ASSERT, not EXPECT: the next step dereferences the pointer.
  ASSERT_NE(start, nullptr);
  const engine::Vec2 centre = runner::worldCentreOf(*start);
  // The finger goes down on the button's centre, taken from the live scene, and lifts at (2, 2).
  // The closing wait of 0.5 is far longer than the loading screen needs to take over, so a wrongly
  // accepted touch would show.
  game.run({"touch down 0 " + std::to_string(centre.x) + " " + std::to_string(centre.y), "wait 0.1",
            "touch move 0 2 2", "touch up 0 2 2", "wait 0.5"});
  const rapidjson::Document state = game.state();
  EXPECT_STREQ(state["scene"].GetString(), "title");
  EXPECT_EQ(sounds(state), std::vector<Sound>{kTitleMusic});
}

TEST(TitleScenario, BackKeyAsksTheHostToLeaveOncePerRelease) {
  Scenario game;
  game.run({"key back", "key backspace", "key return", "wait 0.0167"});
  // One call for each of the three keys.
  EXPECT_EQ(exitCalls(game.state()), 3);

  // A press alone, and the release of another key, do nothing.
  engine::Director* director = engine::Director::getInstance();
  // Queued on the director directly, to get a press without its release and releases without a
  // press.
  director->queueKeyPressed(engine::KeyCode::Back);
  director->queueKeyReleased(engine::KeyCode::Space);
  director->queueKeyReleased(engine::KeyCode::Tab);
  game.frames(1);
  const rapidjson::Document state = game.state();
  // Still the three calls from above, since the count is cumulative.
  EXPECT_EQ(exitCalls(state), 3);
  EXPECT_STREQ(state["scene"].GetString(), "title");  // the title does not quit by itself
}

TEST(TitleScenario, BackKeyDoesNothingWithoutAnActivity) {
  struct Case {
    const char* what;
    std::vector<std::string> missing;
    bool nullInstance;
    std::vector<std::string> calls;  // every host call, isMusicPlay first
  };
  // The calls show how far the key got: getInstance comes first, and exitGame2 follows only when
  // it yields an instance. A method the host lacks leaves no entry, so the second and third cases
  // log the same list for different reasons.
  const Case cases[] = {
      {"getInstance missing", {"getInstance"}, false, {"isMusicPlay"}},
      {"exitGame2 missing", {"exitGame2"}, false, {"isMusicPlay", "getInstance"}},
      {"null instance", {}, true, {"isMusicPlay", "getInstance"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunnerOptions options;
    options.hostMissing = c.missing;
    options.hostNullInstance = c.nullInstance;
    Scenario game(options);
    game.run({"key back", "wait 0.0167"});
    EXPECT_EQ(fieldOfEach(game.state()["hostCalls"], "op"), c.calls);
  }
}

}  // namespace

/*
 * Feeds text to the headless runner's two parsers and checks both what they accept and what they
 * refuse. parseScriptLine turns one script line into a command, into nothing, or into an error;
 * parseRunnerOptions does the same job for a whole argument list and yields one RunnerOptions or
 * an error. Both report through engine::Result, so the tests look at ok() before they touch the
 * value. Refusals are held to a second rule: script errors must carry some text, and option errors
 * must contain the option that opens the argument list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/runner_options.h"
#include "app/headless/script_command.h"

namespace {

using runner::RunnerOptions;
using runner::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Parses a line that is expected to hold a command. A parse error is recorded as a test failure,
// but the helper still returns a default command instead of stopping, so the caller's remaining
// checks run. A line that parses to nothing also gives the default command, with no failure
// recorded here.
ScriptCommand parsed(const std::string& line) {
  engine::Result<std::optional<ScriptCommand>> result = runner::parseScriptLine(line);
  EXPECT_TRUE(result.ok()) << line << ": " << result.error();
  if (!result.ok() || !result.value()) return {};
  return *result.value();
}

TEST(ScriptLine, ReadsEachCommand) {
  {
    // The text from the # on, and the spaces before it, must not count as extra values: "wait 1 2"
    // is refused further down, while this line yields 1.5 seconds.
    const ScriptCommand c = parsed("wait 1.5  # comment");
    EXPECT_EQ(c.kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c.seconds, 1.5);
  }
  {
    const ScriptCommand c = parsed("wait-for-scene battle");
    EXPECT_EQ(c.kind, Kind::WaitForScene);
    EXPECT_EQ(c.scene, "battle");
    // The time limit is optional for this command. Without it the parser fills in
    // kDefaultSceneWaitSeconds, and with "loading 4" the 4 replaces that default.
    EXPECT_DOUBLE_EQ(c.seconds, runner::kDefaultSceneWaitSeconds);
    EXPECT_DOUBLE_EQ(parsed("wait-for-scene loading 4").seconds, 4.0);
  }
  {
    const ScriptCommand plain = parsed("tap Button_2");
    EXPECT_EQ(plain.kind, Kind::Tap);
    // A bare name leaves the tag unset. With a slash, the part before it becomes the integer tag
    // and the part after it the name, so "134/Button_3" gives 134 and "Button_3".
    EXPECT_FALSE(plain.tag);
    EXPECT_EQ(plain.name, "Button_2");
    const ScriptCommand scoped = parsed("tap 134/Button_3");
    EXPECT_EQ(scoped.tag, 134);
    EXPECT_EQ(scoped.name, "Button_3");
    EXPECT_EQ(parsed("tap-tag 112").tag, 112);
  }
  {
    // Leading spaces are skipped, and the values follow in the order id, x, y. The negative x
    // shows that a coordinate may lie below zero, unlike a wait time.
    const ScriptCommand c = parsed("  touch move 3 -12.5 700");
    EXPECT_EQ(c.kind, Kind::Touch);
    EXPECT_EQ(c.phase, ScriptCommand::TouchPhase::Move);
    EXPECT_EQ(c.touchId, 3);
    EXPECT_FLOAT_EQ(c.x, -12.5f);
    EXPECT_FLOAT_EQ(c.y, 700.0f);
  }
  {
    const ScriptCommand c = parsed("joystick -90 2");
    EXPECT_EQ(c.kind, Kind::Joystick);
    EXPECT_FLOAT_EQ(c.angle, -90.0f);
    EXPECT_DOUBLE_EQ(c.seconds, 2.0);
  }
  EXPECT_EQ(parsed("key back").key, engine::KeyCode::Back);
  EXPECT_EQ(parsed("key backspace").key, engine::KeyCode::Backspace);
  EXPECT_EQ(parsed("key return").key, engine::KeyCode::Enter);
  // The smallest 32-bit amount is accepted. It is written as a subtraction because 2147483648 does
  // not fit a 32-bit int, so putting a minus sign before that literal would give a wider type.
  EXPECT_EQ(parsed("credit -2147483648").amount, -2147483647 - 1);
  EXPECT_EQ(parsed("background").kind, Kind::Background);
  EXPECT_EQ(parsed("foreground").kind, Kind::Foreground);
  EXPECT_EQ(parsed("dump out/state.json").file, "out/state.json");
  EXPECT_EQ(parsed("screenshot a.png").kind, Kind::Screenshot);
}

TEST(ScriptLine, BlankLinesAndCommentsAreNothing) {
  // A line with no command is a success holding an empty optional, which keeps it apart from a
  // malformed line, where ok() is false. Spaces and a tab before the # make no difference.
  for (const char* line : {"", "   ", "# wait 3", "\t# only a comment"}) {
    engine::Result<std::optional<ScriptCommand>> result = runner::parseScriptLine(line);
    ASSERT_TRUE(result.ok()) << line;
    EXPECT_FALSE(result.value()) << line;
  }
}

TEST(ScriptLine, RefusesMalformedLines) {
  // Most entries break a single rule, so a failure names the check that let it through. Two sit at
  // a limit: a day is 86400 seconds, far below 1e9, and 2147483648 is one more than the largest
  // 32-bit amount.
  const char* const lines[] = {
      "jump 3",                    // no such command
      "wait",                      // missing value
      "wait -1",                   // negative time
      "wait 1e9",                  // beyond a day
      "wait nan",                  //
      "wait 2s",                   // trailing garbage
      "wait 1 2",                  // too many values
      "wait-for-scene shop",       // not a scene
      "wait-for-scene battle -3",  //
      "tap",                       //
      "tap x/Button_3",            // tag not an integer
      "tap 134/",                  // empty name
      "tap-tag big",               //
      "touch press 0 1 2",         // not a phase
      "touch down 0 1",            // missing y
      "touch down 0 inf 2",        // not finite
      "joystick 90",               // missing seconds
      "key escape",                // not one of the three
      "credit 2147483648",         // beyond 32 bits
      "credit 12.5",               //
      "background now",            //
      "dump",                      //
  };
  for (const char* line : lines) {
    engine::Result<std::optional<ScriptCommand>> result = runner::parseScriptLine(line);
    EXPECT_FALSE(result.ok()) << line;
    // The message must not be empty, since the result is expected to explain the refusal as well
    // as signal it.
    EXPECT_FALSE(result.error().empty()) << line;
  }
}

TEST(RunnerOptions, ReadsEveryOption) {
  // Options and their values are separate arguments, apart from --host-null-instance, which takes
  // no value and is followed directly by --set. A lone "-" is kept as the script name and not
  // mistaken for an option.
  engine::Result<RunnerOptions> result = runner::parseRunnerOptions({"--assets",
                                                                     "a",
                                                                     "--store",
                                                                     "s.store",
                                                                     "--seed",
                                                                     "42",
                                                                     "--script",
                                                                     "-",
                                                                     "--seconds",
                                                                     "2.5",
                                                                     "--dump",
                                                                     "d.json",
                                                                     "--music",
                                                                     "off",
                                                                     "--host-missing",
                                                                     "getInstance,isMusicPlay",
                                                                     "--host-null-instance",
                                                                     "--set",
                                                                     "coinsNumber=-7",
                                                                     "--set",
                                                                     "areMapUnlock2=true"});
  ASSERT_TRUE(result.ok()) << result.error();
  const RunnerOptions& o = result.value();
  EXPECT_EQ(o.assetDir, "a");
  EXPECT_EQ(o.storeFile, "s.store");
  EXPECT_EQ(o.seed, 42);
  EXPECT_EQ(o.scriptFile, "-");
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.dumpFile, "d.json");
  EXPECT_FALSE(o.music);
  // One argument carries a comma-separated list, split here into two names. A trailing comma, as
  // in "getInstance,", is refused in the last test.
  EXPECT_EQ(o.hostMissing, (std::vector<std::string>{"getInstance", "isMusicPlay"}));
  EXPECT_TRUE(o.hostNullInstance);
  // Repeating --set adds a preset each time, in command-line order, instead of replacing the one
  // before. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(o.presets.size(), 2u);
  EXPECT_EQ(o.presets[0].key, "coinsNumber");
  // The text decides the type of the stored value: "-7" becomes a 32-bit integer and "true" a
  // boolean. The explicit std::int32_t makes the comparison check that type as well as the number.
  EXPECT_EQ(o.presets[0].value, engine::SettingsValue(std::int32_t{-7}));
  EXPECT_EQ(o.presets[1].value, engine::SettingsValue(true));

  // An empty argument list is valid: music is on, no running time is set and the store path stays
  // empty.
  engine::Result<RunnerOptions> defaults = runner::parseRunnerOptions({});
  ASSERT_TRUE(defaults.ok());
  EXPECT_TRUE(defaults->music);
  EXPECT_FALSE(defaults->seconds);
  EXPECT_TRUE(defaults->storeFile.empty());
}

TEST(RunnerOptions, AReplayGoesWithDumpPicturesAndSummary) {
  // These options only ask for output, so they may accompany a replay. Here --screenshot-every
  // takes two values, "1" and "shots", and --summary none.
  const auto options =
      runner::parseRunnerOptions({"--replay", "bug.txt", "--dump", "end.json", "--screenshot-every",
                                  "1", "shots", "--summary"});
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->replayFile, "bug.txt");
  EXPECT_EQ(options->dumpFile, "end.json");
}

TEST(RunnerOptions, RefusesBadOptionsNamingThem) {
  // The option expected in the message comes first in each list, because the loop searches for
  // args[0]. For the conflicts at the end that is --replay, not the option that clashes with it.
  // 4000000000 is refused because it exceeds the 32-bit maximum of 2147483647.
  const std::vector<std::vector<std::string>> cases = {
      {"--fast"},
      {"--seed"},
      {"--seed", "x"},
      {"--seconds", "-1"},
      {"--music", "loud"},
      {"--set", "coinsNumber"},
      {"--set", "=3"},
      {"--set", "coinsNumber=4000000000"},
      {"--set", "heroID=yes"},
      {"--host-missing", "getInstance,"},
      {"--dump", ""},
      {"--replay", ""},
      // A replay brings its own seed, store, host and input.
      {"--replay", "r.txt", "--seed", "3"},
      {"--replay", "r.txt", "--script", "s.txt"},
      {"--replay", "r.txt", "--set", "coinsNumber=4"},
      {"--replay", "r.txt", "--seconds", "5"},
      {"--replay", "r.txt", "--music", "off"},
  };
  for (const std::vector<std::string>& args : cases) {
    engine::Result<RunnerOptions> result = runner::parseRunnerOptions(args);
    EXPECT_FALSE(result.ok()) << args[0];
    EXPECT_NE(result.error().find(args[0]), std::string::npos) << result.error();
  }
}

}  // namespace

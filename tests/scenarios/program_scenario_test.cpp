// The headless program as outside tools run it: options, a script file, the
// dump at the end, the exit statuses, and runs that repeat.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "tests/game_shell/temp_store.h"
#include "tests/scenarios/scenario.h"

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

class HeadlessProgram : public ::testing::Test {
 protected:
  // Runs `game --headless --script <script> ARGS...` and returns its status.
  int run(const std::string& script, std::vector<std::string> args = {}) {
    writeText(folder.file("script.txt"), script);
    args.insert(args.begin(), {"--script", folder.file("script.txt")});
    return runner::runHeadless(args, GAME_ASSET_DIR);
  }
  rapidjson::Document dump(const std::string& name) {
    rapidjson::Document document;
    document.Parse(readText(folder.file(name)).c_str());
    EXPECT_FALSE(document.HasParseError()) << name;
    return document;
  }

  TempFolder folder;
};

TEST_F(HeadlessProgram, RunsAScriptAndDumpsTheStateAtTheEnd) {
  const int status =
      run("# into the battle, and a walk\n"
          "tap Button_2\n"
          "wait-for-scene battle\n"
          "dump " +
              folder.file("mid.json") +
              "\n"
              "joystick 90 1\n",
          {"--dump", folder.file("end.json"), "--set", "coinsNumber=70", "--seed", "3"});
  EXPECT_EQ(status, 0);
  EXPECT_STREQ(dump("mid.json")["scene"].GetString(), "battle");
  const rapidjson::Document end = dump("end.json");
  EXPECT_STREQ(end["battle"]["coinsLabel"].GetString(), "70");
  EXPECT_GT(end["battle"]["hero"]["y"].GetDouble(), 270.0);
}

TEST_F(HeadlessProgram, SecondsEndTheRunThereWhateverTheScriptSays) {
  // The run ends at 2 s, in the middle of the wait, and the lines after it
  // never run (the dump line would otherwise leave a file).
  EXPECT_EQ(run("wait 10\ndump " + folder.file("late.json") + "\n",
                {"--seconds", "2", "--dump", folder.file("end.json")}),
            0);
  EXPECT_FALSE(std::ifstream(folder.file("late.json")).good());
  EXPECT_NEAR(dump("end.json")["time"].GetDouble(), 2.0, 1e-9);
  EXPECT_EQ(dump("end.json")["frame"].GetUint64(), 120u);

  // A script that ends sooner: the game runs on until the limit.
  EXPECT_EQ(run("", {"--seconds", "1.5", "--dump", folder.file("end.json")}), 0);
  EXPECT_EQ(dump("end.json")["frame"].GetUint64(), 90u);
}

TEST_F(HeadlessProgram, ExitStatusNamesWhatWentWrong) {
  struct Case {
    const char* script;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"wait 1\nwiat 2\n", {}, 2},                   // a bad line, found before the run
      {"tap Button_99\n", {}, 2},                    // nothing to tap
      {"screenshot /dev/null/shot.png\n", {}, 2},    // a picture that cannot be written
      {"wait-for-scene battle 2\n", {}, 3},          // the battle never comes from the title
      {"wait 1\n", {"--music", "maybe"}, 2},         // a bad option
      {"", {"--script", "/nonexistent/script"}, 2},  // a script that cannot be read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script, c.args), c.status);
  }
}

TEST_F(HeadlessProgram, AFailingLineStillLeavesTheDump) {
  EXPECT_EQ(run("wait 1\ntap Button_99\nwait 5\n", {"--dump", folder.file("end.json")}), 2);
  const rapidjson::Document end = dump("end.json");
  EXPECT_STREQ(end["scene"].GetString(), "title");
  EXPECT_EQ(end["frame"].GetUint64(), 60u);
}

TEST_F(HeadlessProgram, MessagesQuoteBinaryBytesAndStayShort) {
  struct Case {
    const char* name;
    std::string script;
    const char* says;  // a part of the one line on stderr
  };
  writeText(folder.file("plain"), "a file where a folder should be");
  const Case cases[] = {
      {"binary", "wait 1\n\x1b]0;pwned\x07\x01\xff\n",
       "unknown command '\\x1b]0;pwned\\x07\\x01\\xff'"},
      {"5 MB line", std::string(5'000'000, 'z') + "\n", "bytes left out"},
      {"dump that cannot be written", "dump " + folder.file("plain/end.json") + "\n",
       "plain is not a folder"},
      {"picture that cannot be written", "screenshot " + folder.path().string() + "\n",
       "it is a folder"},
  };
  // A damaged replay's message too.
  writeText(folder.file("bad.replay"), "pocket-brawl replay 1\n\x1b[2J\x07 begin\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(c.script), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 500);
    EXPECT_LT(said.size(), 600u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 500);
    for (const char byte : said) {
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f)) << static_cast<int>(byte);
    }
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner::runHeadless({"--replay", folder.file("bad.replay")}, GAME_ASSET_DIR), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\\x1b[2J\\x07"), std::string::npos) << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

TEST_F(HeadlessProgram, AScriptMayBeginWithAByteOrderMark) {
  EXPECT_EQ(run("\xEF\xBB\xBFwait 1\n", {"--dump", folder.file("end.json")}), 0);
  EXPECT_EQ(dump("end.json")["frame"].GetUint64(), 60u);
}

TEST(Repeatability, TheSameSeedStoreAndScriptGiveTheSameState) {
  const auto play = [](long seed) {
    runner::RunnerOptions options;
    options.seed = seed;
    Scenario game(options);
    game.run({"tap Button_2", "wait-for-scene battle", "joystick 45 1.5", "tap-tag 112",
              "credit 30", "joystick -120 1", "wait 2"});
    return game.runner().stateJson();
  };
  const std::string first = play(11);
  EXPECT_EQ(play(11), first);
  // The seed matters: enemies enter elsewhere.
  EXPECT_NE(play(12), first);
}

}  // namespace

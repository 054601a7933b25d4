// The headless runner as scripts and CI run it, to each of its ends: the
// script's end, --seconds, a failing line, a scene that never comes, a bad
// option, a replay played out, and the temporary folder for its fresh store
// missing, a file, or not writable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/programs/program_run.h"

namespace {

using namespace std::chrono_literals;
using programs::ChildProcess;

struct HeadlessEnd {
  programs::Ending ending;
  std::string out;
  std::string err;
};

// `game --headless ARGS...` in `workingFolder`, with TMPDIR as given (unset
// when null).
HeadlessEnd runHeadless(const TempFolder& folder, std::vector<std::string> args,
                        const char* tmpdir = nullptr) {
  ChildProcess::Settings settings;
  settings.args = {GAME_PROGRAM, "--headless", "--assets", GAME_ASSET_DIR};
  settings.args.insert(settings.args.end(), args.begin(), args.end());
  settings.outputFolder = folder.path().string();
  settings.workingFolder = folder.file("work");
  std::filesystem::create_directories(settings.workingFolder);
  if (tmpdir) {
    settings.setEnv["TMPDIR"] = tmpdir;
  } else {
    settings.unsetEnv = {"TMPDIR"};
  }
  ChildProcess program(settings);
  HeadlessEnd run{program.wait(60s), program.out(), program.err()};
  EXPECT_FALSE(program.timedOut());
  EXPECT_EQ(programs::faultReports(run.err), "") << run.err;
  return run;
}

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RunnerExit, EveryEndingHasItsStatusAndLeavesTheDump) {
  TempFolder folder;
  folder.write("battle.script", "tap Button_2\nwait-for-scene battle\njoystick 90 1\n");
  folder.write("bad-line.script", "wait 1\ntap Button_99\nwait 5\n");
  folder.write("never.script", "wait-for-scene battle 1\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* scene;  // in the dump; null: no dump is written
  };
  const std::string script = folder.file("battle.script");
  const std::string dump = folder.file("end.json");
  const Case cases[] = {
      {"the script's end", {"--script", script, "--dump", dump}, 0, "battle"},
      {"--seconds", {"--script", script, "--seconds", "0.5", "--dump", dump}, 0, "loading"},
      {"a failing line", {"--script", folder.file("bad-line.script"), "--dump", dump}, 2, "title"},
      {"a scene that never comes",
       {"--script", folder.file("never.script"), "--dump", dump},
       3,
       "title"},
      {"a bad option", {"--seconds", "-1", "--dump", dump}, 2, nullptr},
      {"autoplay to the time limit",
       {"--autoplay", "--seconds", "8", "--dump", dump, "--summary"},
       0,
       "battle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dump);
    const HeadlessEnd run = runHeadless(folder, c.args);
    EXPECT_TRUE(run.ending.exited && run.ending.status == c.status) << run.ending.describe() << "\n"
                                                                    << run.err;
    if (!c.scene) {
      EXPECT_FALSE(std::filesystem::exists(dump));
      continue;
    }
    const auto state = programs::readJson(dump);
    ASSERT_TRUE(state);
    EXPECT_STREQ((*state)["scene"].GetString(), c.scene);
  }
  // Nothing was left in the working folder by any run.
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("work")));
}

TEST(RunnerExit, ADamagedReplayIsRefusedInOneLine) {
  TempFolder folder;
  // (A whole one, recorded by the desktop game, plays in DesktopExit.)
  folder.write("bad.replay", "pocket-brawl replay 1\nnot a line\n");
  const HeadlessEnd bad = runHeadless(folder, {"--replay", folder.file("bad.replay")});
  EXPECT_TRUE(bad.ending.exited && bad.ending.status == 2) << bad.ending.describe();
  EXPECT_EQ(lines(bad.err), 1) << bad.err;
}

TEST(RunnerExit, ATemporaryFolderThatCannotHoldTheStoreIsSaidOnceAndTheStoreIsKeptInMemory) {
  TempFolder folder;
  folder.write("a-file", "not a folder");
  const std::string locked = folder.file("locked");
  std::filesystem::create_directories(locked);
  ::chmod(locked.c_str(), 0555);
  struct Case {
    const char* name;
    std::string tmpdir;
  };
  std::vector<Case> cases = {
      {"missing", folder.file("missing")},
      {"a file", folder.file("a-file")},
  };
  // Root writes through permission bits; /proc takes no new folder from anyone.
  cases.push_back(::geteuid() == 0 ? Case{"unwritable", "/proc"} : Case{"unwritable", locked});
  folder.write("coins.script", "tap Button_2\nwait-for-scene battle\nwait 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dump = folder.file(std::string("end-") + c.name + ".json");
    const std::vector<std::string> args = {
        "--script", folder.file("coins.script"), "--set", "coinsNumber=777", "--dump", dump};
    const HeadlessEnd first = runHeadless(folder, args, c.tmpdir.c_str());
    EXPECT_TRUE(first.ending.exited && first.ending.status == 0) << first.ending.describe() << "\n"
                                                                 << first.err;
    EXPECT_EQ(lines(first.err), 1) << first.err;
    EXPECT_NE(first.err.find("TMPDIR"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("kept in memory"), std::string::npos) << first.err;
    // No store in the working folder, and two runs end alike.
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("work")));
    const auto state = programs::readJson(dump);
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["store"]["coinsNumber"].GetInt(), 777);
    const std::string firstDump = readFile(dump);
    const HeadlessEnd second = runHeadless(folder, args, c.tmpdir.c_str());
    EXPECT_EQ(second.ending.status, 0);
    EXPECT_EQ(readFile(dump), firstDump);
  }
  ::chmod(locked.c_str(), 0755);
}

}  // namespace

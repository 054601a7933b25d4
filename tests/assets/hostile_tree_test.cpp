// The game run as a player runs it, as a child process, on asset trees that
// hold what no generator writes: names with control bytes and of thousands
// of bytes, links that lead out of the tree, and pictures that would decode
// to far more memory than the game needs. It plays on and says so in short,
// clean lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/archive_key.h"
#include "engine/resources/texture_archive.h"
#include "tests/support/tree_copy.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBuiltTree = GAME_TEST_ASSET_DIR;

struct Outcome {
  int status = -1;
  std::string stderrText;
  std::string dump;  // the state at the end
};

class HostileTree : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("hostile_tree_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    copyTreeAsLinks(kBuiltTree, tree());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path tree() const { return folder_ / "assets"; }

  // `game --headless --autoplay` on the tree for `seconds` of virtual time.
  Outcome play(const std::string& seconds) {
    const std::string errors = (folder_ / "stderr.txt").string();
    std::vector<std::string> args = {GAME_PROGRAM,
                                     "--headless",
                                     "--autoplay",
                                     "--assets",
                                     tree().string(),
                                     "--seconds",
                                     seconds,
                                     "--store",
                                     (folder_ / "s.store").string(),
                                     "--dump",
                                     (folder_ / "end.json").string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    Outcome run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.stderrText = readFile(errors);
    run.dump = readFile(folder_ / "end.json");
    return run;
  }

  fs::path folder_;
};

// Every line short, and not one byte a terminal would act on.
void expectCleanLines(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 600u) << line.substr(0, 200);
    for (const char c : line) ASSERT_FALSE((c >= 0 && c < 0x20) || c == 0x7f) << line;
  }
}

TEST_F(HostileTree, NamesFromTheFilesReachTheTerminalQuotedAndCut) {
  // The map's tileset: a 5,000-byte name with a terminal's title sequence in
  // it, and an image that climbs out of the tree.
  replaceText(tree() / "map/map01.tmx", "name=\"field\"",
              "name=\"\x1b]0;pwned\x07" + std::string(5000, 'n') + "\"");
  replaceText(tree() / "map/map01.tmx", "source=\"field_tiles.png\"",
              "source=\"../../\x1b[2J.png\"");
  // An enemy's atlas that is a link to a file outside the tree.
  const fs::path atlas = tree() / "npc/npc1.pvr.ccz";
  fs::copy_file(atlas, folder_ / "outside.pvr.ccz");
  fs::remove(atlas);
  fs::create_symlink(folder_ / "outside.pvr.ccz", atlas);

  const Outcome run = play("20");
  EXPECT_EQ(run.status, 0) << run.stderrText.substr(0, 2000);
  expectCleanLines(run.stderrText);
  EXPECT_NE(run.dump.find("\"scene\":\"battle\""), std::string::npos) << "played into a battle";
  EXPECT_NE(run.stderrText.find("tileset \"\\x1b]0;pwned\\x07nnnn"), std::string::npos)
      << run.stderrText.substr(0, 2000);
  EXPECT_NE(run.stderrText.find("bytes left out"), std::string::npos);
  EXPECT_NE(run.stderrText.find("\"../../\\x1b[2J.png\" reaches outside the asset tree"),
            std::string::npos);
  EXPECT_NE(run.stderrText.find("asset \"npc/npc1.pvr.ccz\" leads out of the asset tree, to \"" +
                                fs::canonical(folder_ / "outside.pvr.ccz").string() + "\""),
            std::string::npos)
      << run.stderrText.substr(0, 2000);
}

TEST_F(HostileTree, PicturesPastTheTextureBudgetAreRefusedByNameAndThePlayGoesOn) {
  // Every atlas a 4096 x 4096 picture: 64 MiB each decoded, 17 of them,
  // 1.1 MB on disk in all.
  engine::Image huge{4096, 4096, std::vector<std::uint8_t>(std::size_t{4096} * 4096 * 4, 0x80)};
  const std::vector<std::uint8_t> archive =
      engine::encodeTextureArchive(huge, engine::configuredArchiveKey());
  ASSERT_FALSE(archive.empty());
  int atlases = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tree())) {
    if (!entry.path().string().ends_with(".pvr.ccz")) continue;
    replaceFile(entry.path(), std::string(archive.begin(), archive.end()));
    ++atlases;
  }
  EXPECT_EQ(atlases, 17);

  const Outcome run = play("30");
  EXPECT_EQ(run.status, 0) << run.stderrText.substr(0, 2000);
  expectCleanLines(run.stderrText);
  EXPECT_NE(run.dump.find("\"scene\":\"battle\""), std::string::npos) << "played into a battle";
  // 256 MiB hold three of them besides the small pictures: the rest are refused.
  const std::string refused =
      "(4096 x 4096, 64.0 MiB decoded) is refused: the textures would take more than their "
      "budget of 256.0 MiB";
  EXPECT_NE(run.stderrText.find(".pvr.ccz\" " + refused), std::string::npos)
      << run.stderrText.substr(0, 2000);
}

}  // namespace

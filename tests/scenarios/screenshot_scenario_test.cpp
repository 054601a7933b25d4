// Pictures of the frame from the headless runner: the screenshot command, the
// series of --screenshot-every, and runs that end in the same state with or
// without pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "engine/platform/file_io.h"
#include "engine/resources/png_codec.h"
#include "tests/scenarios/scenario.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;

// The picture in `file`, decoded (a failed decode fails the test).
engine::Image readPicture(const std::string& file) {
  const auto bytes = engine::readFileToBytes(file, kMaxPictureBytes);
  EXPECT_TRUE(bytes.ok()) << bytes.error();
  if (!bytes) return {};
  auto image = engine::decodePng(*bytes, file);
  EXPECT_TRUE(image.ok()) << image.error();
  return image ? std::move(image).value() : engine::Image{};
}

// How many different colours the picture has (at most `enough`).
std::size_t colourCount(const engine::Image& image, std::size_t enough) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.pixels.size() && colours.size() < enough; i += 4) {
    colours.insert(std::uint32_t{image.pixels[i]} << 16 | std::uint32_t{image.pixels[i + 1]} << 8 |
                   image.pixels[i + 2]);
  }
  return colours.size();
}

bool opaque(const engine::Image& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

// The names of the files in `folder`, sorted.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Screenshot, PicturesTheTitleAndTheBattleAsTheScreenShowsThem) {
  TempFolder folder;
  const std::string title = folder.file("title.png");
  // A folder that is not there yet is made.
  const std::string battle = folder.file("later/battle.png");
  Scenario game;
  game.run({"wait 0.5", "screenshot " + title, "tap Button_2", "wait-for-scene battle", "wait 1",
            "screenshot " + battle});

  const engine::Image titlePicture = readPicture(title);
  const engine::Image battlePicture = readPicture(battle);
  for (const engine::Image* picture : {&titlePicture, &battlePicture}) {
    EXPECT_EQ(picture->width, 960);
    EXPECT_EQ(picture->height, 540);
    EXPECT_TRUE(opaque(*picture));
    // A real scene, not a cleared screen or a single backdrop.
    EXPECT_GE(colourCount(*picture, 64), 64u);
  }
  EXPECT_NE(titlePicture.pixels, battlePicture.pixels);
}

TEST(Screenshot, APictureThatCannotBeWrittenFailsNamingTheLineAndTheFile) {
  TempFolder folder;
  // A regular file where the picture's folder would have to be.
  const std::string blocker = folder.file("blocker");
  folder.write("blocker", "x");
  const std::string file = blocker + "/shot.png";
  Scenario game;
  const runner::Outcome outcome = game.runner().runLine("screenshot " + file, 7);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.message.find("line 7"), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find(file), std::string::npos) << outcome.message;
}

TEST(Screenshot, PicturesDoNotChangeTheGame) {
  TempFolder folder;
  const auto play = [&folder](bool pictures) {
    runner::RunnerOptions options;
    if (pictures) {
      // Every few frames, through the loading screen's texture loads too.
      options.screenshotFolder = folder.file("series");
      options.screenshotEverySeconds = 0.5;
    }
    Scenario game(options);
    const auto shot = [&](const char* name) {
      if (pictures) game.run({"screenshot " + folder.file(name)});
    };
    shot("title.png");
    game.run({"tap Button_2", "wait-for-scene loading"});
    shot("loading.png");
    game.run({"wait-for-scene battle", "joystick 30 1.5"});
    shot("walk.png");
    game.run({"tap-tag 112", "joystick 200 1"});
    shot("attack.png");
    game.run({"wait 1"});
    EXPECT_TRUE(game.runner().finish().ok());
    return game.runner().stateJson();
  };
  const std::string without = play(false);
  const std::string with = play(true);
  EXPECT_EQ(with, without);
  EXPECT_GT(filesIn(folder.file("series")).size(), 12u);
}

// The runner decodes each picture's pixels only when a frame is first drawn
// with it: the title, the battle and a picture after a thousand frames of
// battle (textures loaded, drawn, the field filled since) are, byte for byte,
// those of a run that decoded every picture as it loaded.
TEST(Screenshot, PixelsDecodedOnFirstUseDrawWhatPixelsDecodedAtLoadDraw) {
  TempFolder folder;
  const auto play = [&folder](bool onFirstUse) {
    runner::RunnerOptions options;
    options.decodePixelsOnFirstUse = onFirstUse;
    Scenario game(options);
    const std::string prefix = onFirstUse ? "later-" : "at-load-";
    std::vector<engine::Image> pictures;
    const auto shot = [&](const char* name) {
      game.run({"screenshot " + folder.file(prefix + name)});
      pictures.push_back(readPicture(folder.file(prefix + name)));
    };
    shot("title.png");
    game.run({"tap Button_2", "wait-for-scene battle", "wait 1"});
    shot("battle.png");
    game.run({"joystick 45 4", "wait 13"});
    shot("later.png");
    return pictures;
  };
  const std::vector<engine::Image> atLoad = play(false);
  const std::vector<engine::Image> later = play(true);
  ASSERT_EQ(later.size(), atLoad.size());
  for (std::size_t i = 0; i < later.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(colourCount(later[i], 64), 64u);
    EXPECT_TRUE(later[i].pixels == atLoad[i].pixels);
  }
}

class ScreenshotSeries : public ::testing::Test {
 protected:
  int run(std::vector<std::string> args) { return runner::runHeadless(args, GAME_ASSET_DIR); }

  TempFolder folder;
};

TEST_F(ScreenshotSeries, TakesAPictureAtLaunchEveryIntervalAndOfTheLastFrame) {
  struct Case {
    const char* seconds;
    const char* every;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"2.5",
       "1",
       {"shot-00001-t00000.00.png", "shot-00002-t00001.00.png", "shot-00003-t00002.00.png",
        "shot-00004-t00002.50.png"}},
      // The last frame is already the picture of 3 s.
      {"3",
       "1.5",
       {"shot-00001-t00000.00.png", "shot-00002-t00001.50.png", "shot-00003-t00003.00.png"}},
      // An interval shorter than a frame: one picture a frame.
      {"0.05",
       "0.01",
       {"shot-00001-t00000.00.png", "shot-00002-t00000.02.png", "shot-00003-t00000.03.png",
        "shot-00004-t00000.05.png"}},
      // No time passes: the launch is also the last frame.
      {"0", "1", {"shot-00001-t00000.00.png"}},
  };
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--seconds ") + c.seconds + " --screenshot-every " + c.every);
    // A folder of its own, made by the run.
    const std::string shots = folder.file("run-" + std::to_string(++count) + "/shots");
    EXPECT_EQ(run({"--seconds", c.seconds, "--screenshot-every", c.every, shots}), 0);
    EXPECT_EQ(filesIn(shots), c.files);
  }
  const engine::Image last = readPicture(folder.file("run-1/shots/shot-00004-t00002.50.png"));
  EXPECT_EQ(last.width, 960);
  EXPECT_EQ(last.height, 540);
}

TEST_F(ScreenshotSeries, RefusesWhatCannotWork) {
  folder.write("blocker", "x");
  const std::string shots = folder.file("shots");
  const std::vector<std::string> cases[] = {
      {"--screenshot-every", "0", shots},      // no interval
      {"--screenshot-every", "0.001", shots},  // shorter than the shortest taken
      {"--screenshot-every", "x", shots},
      {"--screenshot-every", "1"},                                // no folder
      {"--screenshot-every", "1", folder.file("blocker/shots")},  // a folder that cannot be made
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(run(args), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(shots));
}

}  // namespace

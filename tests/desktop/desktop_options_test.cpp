/*
 * Feeds argument lists to parseDesktopOptions and checks both sides of its contract: good
 * arguments overwrite the matching fields of the DesktopOptions passed in, and a bad one gives a
 * failed status whose text names the option.
 */
#include "app/sdl/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DesktopOptionsTest, ReadsEveryOptionAndKeepsWhatIsNotMentioned) {
  desktop::DesktopOptions options;
  options.assetDir = "kept";
  // An option's value is the next word of the list; --mute and --autoplay take none. The seed -42
  // is read as a value despite its leading dash.
  const std::vector<std::string> args = {
      "--store",  "/tmp/s.store", "--seed",     "-42",       "--window", "1280x960",
      "--mute",   "--music",      "off",        "--seconds", "2.5",      "--screenshot",
      "shot.png", "--record",     "run.replay", "--dump",    "end.json", "--autoplay"};
  ASSERT_TRUE(desktop::parseDesktopOptions(args, options).ok());
  EXPECT_EQ(options.assetDir, "kept");
  EXPECT_EQ(options.storeFile, "/tmp/s.store");
  EXPECT_EQ(options.seed, -42);
  EXPECT_EQ(options.windowWidth, 1280);
  EXPECT_EQ(options.windowHeight, 960);
  EXPECT_FALSE(options.sound);
  EXPECT_FALSE(options.hostMusic);
  EXPECT_EQ(options.maxSeconds, 2.5);
  EXPECT_EQ(options.screenshotOnExit, "shot.png");
  EXPECT_EQ(options.recordFile, "run.replay");
  EXPECT_EQ(options.dumpFile, "end.json");
  EXPECT_TRUE(options.autoplay);
}

TEST(DesktopOptionsTest, ABadOptionIsNamedInTheError) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Covers unknown options, missing or empty values and numbers out of range. 12abc fails although
  // it begins with digits, and 1280x99999 fails on its height alone, since a width of 1280 is
  // accepted above.
  const Case cases[] = {
      {{"--fullscreen"}, "--fullscreen"},
      {{"--assets"}, "--assets"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--window", "1280"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--window", "1280x99999"}, "--window"},
      {{"--music", "loud"}, "--music"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "1e9"}, "--seconds"},
      {{"--store", ""}, "--store"},
      {{"--record", ""}, "--record"},
      {{"--dump"}, "--dump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    desktop::DesktopOptions options;
    const auto status = desktop::parseDesktopOptions(c.args, options);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find(c.named), std::string::npos) << status.error();
  }
}

}  // namespace

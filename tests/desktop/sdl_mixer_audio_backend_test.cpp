/*
 * Checks a sound backend through its public calls: effects are started and then named by numeric
 * ids, music is held as one current file, and problems are read back from captured stderr. The
 * fixture writes small WAV files to a temporary folder, points the shared FileUtils instance at it
 * and opens the backend. Two further tests need no fixture: one checks the arithmetic of pan, the
 * other overrides the driver hint to see what the factory hands out when no device opens.
 */
#include "app/sdl/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

using desktop::SdlMixerAudioBackend;
using desktop_test::lineCount;
using desktop_test::stderrOf;

// The tests run on SDL's dummy audio driver (set in the test environment): a
// real mixer whose output goes nowhere.
class SdlMixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.write("sound/click.wav", desktop_test::toneWav(0.05));
    assets.write("sound/long.wav", desktop_test::toneWav(1.0));
    assets.write("music/theme.wav", desktop_test::toneWav(1.0));
    assets.write("music/other.wav", desktop_test::toneWav(0.5));
    assets.write("sound/broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk"));
    // The tests pass names relative to this folder, so the search path must be set before one of
    // them plays anything. It belongs to a process-wide instance and stays until TearDown resets
    // it.
    engine::FileUtils::getInstance().setSearchPaths({assets.path().string()});
    backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr) << "the dummy audio driver should always open";
  }
  void TearDown() override {
    // The backend goes first, while the search path and the temporary folder it loaded from still
    // exist.
    backend.reset();
    engine::FileUtils::resetInstance();
  }

  desktop_test::TempFolder assets;
  std::unique_ptr<SdlMixerAudioBackend> backend;
};

TEST_F(SdlMixerAudioBackendTest, EffectsStartAndStopByTheirIds) {
  // Both effects loop, so neither can run out by itself and a false from isEffectPlaying points to
  // a stop. The click lasts just 0.05 seconds when played once.
  const auto first = backend->playEffect("sound/long.wav", true, 1.0f, 0.0f, 1.0f);
  const auto second = backend->playEffect("sound/click.wav", true, 1.0f, -0.5f, 0.3f);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(backend->isEffectPlaying(first));
  EXPECT_TRUE(backend->isEffectPlaying(second));

  backend->stopEffect(first);
  EXPECT_FALSE(backend->isEffectPlaying(first));
  EXPECT_TRUE(backend->isEffectPlaying(second));

  // The channel the first effect had is free again; its old id must not stop
  // whatever plays there next.
  const auto third = backend->playEffect("sound/long.wav", true, 1.0f, 0.0f, 1.0f);
  backend->stopEffect(first);
  // 0 is what playEffect returns when nothing started, so passing it on must stop nothing.
  backend->stopEffect(0);
  EXPECT_TRUE(backend->isEffectPlaying(third));

  backend->stopAllEffects();
  EXPECT_FALSE(backend->isEffectPlaying(second));
  EXPECT_FALSE(backend->isEffectPlaying(third));
}

TEST_F(SdlMixerAudioBackendTest, AnEffectBeyondTheLastFreeChannelDoesNotStart) {
  std::vector<engine::EffectId> ids;
  for (int i = 0; i < SdlMixerAudioBackend::kChannels; ++i) {
    // Looping keeps the channels occupied; a click that ended would free its channel and the extra
    // call below would succeed.
    ids.push_back(backend->playEffect("sound/click.wav", true, 1.0f, 0.0f, 1.0f));
    ASSERT_NE(ids.back(), 0u);
  }
  EXPECT_EQ(backend->playEffect("sound/click.wav", false, 1.0f, 0.0f, 1.0f), 0u);
  backend->stopEffect(ids[3]);
  EXPECT_NE(backend->playEffect("sound/click.wav", false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(SdlMixerAudioBackendTest, MusicLoopsStopsAndKeepsItsDataUntilReleased) {
  backend->playBackgroundMusic("music/theme.wav", true);
  EXPECT_TRUE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(backend->loadedMusicFile(), "music/theme.wav");

  // With false the playback ends but the file stays loaded; with true, further down, it is dropped
  // too and the loaded name becomes empty.
  backend->stopBackgroundMusic(false);
  EXPECT_FALSE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(backend->loadedMusicFile(), "music/theme.wav");

  backend->playBackgroundMusic("music/theme.wav", true);
  EXPECT_TRUE(backend->isBackgroundMusicPlaying());

  backend->playBackgroundMusic("music/other.wav", false);
  EXPECT_TRUE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(backend->loadedMusicFile(), "music/other.wav");

  backend->stopBackgroundMusic(true);
  EXPECT_FALSE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(backend->loadedMusicFile(), "");
}

TEST_F(SdlMixerAudioBackendTest, MissingAndBrokenFilesPlayNothingAndAreReportedOnce) {
  struct Case {
    const char* file;
    const char* said;
  };
  for (const Case& c :
       {Case{"sound/missing.wav", "no such file"}, Case{"sound/broken.wav", "cannot decode"}}) {
    SCOPED_TRACE(c.file);
    // Two calls with different loop flags must give one line between them: the report is made per
    // file, not per call.
    const std::string err = stderrOf([&] {
      EXPECT_EQ(backend->playEffect(c.file, false, 1.0f, 0.0f, 1.0f), 0u);
      EXPECT_EQ(backend->playEffect(c.file, true, 1.0f, 0.0f, 1.0f), 0u);
    });
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }

  const std::string err = stderrOf([&] {
    backend->playBackgroundMusic("music/missing.mp3", true);
    backend->playBackgroundMusic("music/missing.mp3", true);
  });
  EXPECT_FALSE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(lineCount(err), 1) << err;
}

TEST_F(SdlMixerAudioBackendTest, APitchOtherThanOnePlaysAtOneAndIsReportedOnce) {
  engine::EffectId a = 0;
  engine::EffectId b = 0;
  const std::string err = stderrOf([&] {
    a = backend->playEffect("sound/click.wav", true, 1.5f, 0.0f, 1.0f);
    b = backend->playEffect("sound/click.wav", true, 0.5f, 0.0f, 1.0f);
  });
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_EQ(lineCount(err), 1) << err;
  EXPECT_NE(err.find("pitch"), std::string::npos) << err;
}

// Only the far side is lowered: at pan 0.5 the right stays at 255 and the left becomes 255 * 0.5 =
// 127.5, rounded to 128. Pans outside -1 to 1 act as the nearest end, so -7 gives the same 255 and
// 0 as -1.
TEST(PanningVolumesTest, CentreIsFullOnBothSidesAndEachSideFadesTheOther) {
  struct Case {
    float pan;
    int left;
    int right;
  };
  for (const Case& c :
       {Case{0.0f, 255, 255}, Case{-1.0f, 255, 0}, Case{1.0f, 0, 255}, Case{0.5f, 128, 255},
        Case{-0.5f, 255, 128}, Case{-7.0f, 255, 0}, Case{3.0f, 0, 255}}) {
    SCOPED_TRACE(c.pan);
    const auto [left, right] = desktop::panningVolumes(c.pan);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(DesktopAudioBackendTest, WithoutADeviceTheGameGoesOnSilentlyAndSaysSoOnce) {
  // No driver of that name exists, like a machine without a sound card.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::unique_ptr<engine::AudioBackend> backend;
  const std::string err = stderrOf([&] { backend = desktop::makeDesktopAudioBackend(); });
  // Reset before the assertions, because a failed ASSERT returns at once and would leave the
  // unknown driver name set for later tests.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);

  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(lineCount(err), 1) << err;
  EXPECT_NE(err.find("without sound"), std::string::npos) << err;
  backend->playBackgroundMusic("music/theme.wav", true);
  EXPECT_FALSE(backend->isBackgroundMusicPlaying());
  EXPECT_EQ(backend->playEffect("sound/click.wav", false, 1.0f, 0.0f, 1.0f), 0u);
}

}  // namespace

/*
 * Checks that the audio engine passes calls to its backend with the right arguments, times and
 * playing state. A recording backend takes the place of real sound and stamps each call from a
 * virtual clock that moves when a test advances it. The engine is a shared object, so the fixture
 * installs the recorder before a test and removes it afterwards. The last test covers the silent
 * backend used when none is given.
 */
#include "engine/platform/audio_engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/clock.h"
#include "engine/platform/recording_audio_backend.h"

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend =
        std::make_unique<RecordingAudioBackend>([this] { return clock.elapsedSeconds(); });
    // Taken before the move, which hands ownership to the engine and empties the local pointer.
    recorder = backend.get();
    audio.setBackend(std::move(backend));
  }
  // The recorder's time source reads this fixture's clock, so it must leave the shared engine
  // before the fixture is destroyed. The recorder pointer dangles from here on.
  void TearDown() override { audio.setBackend(nullptr); }

  engine::VirtualClock clock;
  AudioEngine& audio = AudioEngine::getInstance();
  RecordingAudioBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, RecordsEveryCallWithItsTimeAndArguments) {
  audio.playBackgroundMusic("music/title.mp3", true);
  clock.advance(0.5);
  const auto click = audio.playEffect("music/sound/button.wav");
  const auto hit = audio.playEffect("music/sound/hit.wav", true, 1.5f, -0.25f, 0.5f);
  clock.advance(0.25);
  audio.stopBackgroundMusic();
  audio.stopEffect(hit);
  audio.stopBackgroundMusic(true);
  audio.stopAllEffects();

  const auto& calls = recorder->calls();
  // One music start, two effects, two music stops, one effect stop and one stop of all effects
  // make seven.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, "music");
  EXPECT_EQ(calls[0].file, "music/title.mp3");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_DOUBLE_EQ(calls[0].timeSeconds, 0.0);

  // The defaults of an effect: once, as recorded, centred, full volume.
  EXPECT_EQ(calls[1].kind, "effect");
  EXPECT_EQ(calls[1].file, "music/sound/button.wav");
  EXPECT_FALSE(calls[1].loop);
  EXPECT_EQ(calls[1].pitch, 1.0f);
  EXPECT_EQ(calls[1].pan, 0.0f);
  EXPECT_EQ(calls[1].gain, 1.0f);
  EXPECT_DOUBLE_EQ(calls[1].timeSeconds, 0.5);

  EXPECT_TRUE(calls[2].loop);
  EXPECT_EQ(calls[2].pitch, 1.5f);
  EXPECT_EQ(calls[2].pan, -0.25f);
  EXPECT_EQ(calls[2].gain, 0.5f);
  EXPECT_NE(click, hit);
  EXPECT_EQ(calls[2].id, hit);

  // Stopping the music keeps its data unless asked.
  EXPECT_EQ(calls[3].kind, "stopMusic");
  EXPECT_FALSE(calls[3].releaseData);
  // 0.5 + 0.25 seconds of advanced clock; no real time enters into it.
  EXPECT_DOUBLE_EQ(calls[3].timeSeconds, 0.75);
  EXPECT_EQ(calls[4].kind, "stopEffect");
  EXPECT_EQ(calls[4].id, hit);
  EXPECT_TRUE(calls[5].releaseData);
  EXPECT_EQ(calls[6].kind, "stopAllEffects");

  EXPECT_EQ(recorder->callsOfKind("effect").size(), 2u);
  EXPECT_EQ(recorder->callsOfKind("stopMusic").size(), 2u);
}

TEST_F(AudioEngineTest, KeepsThePlayingState) {
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("music/title.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(recorder->musicFile(), "music/title.mp3");

  const auto a = audio.playEffect("a.wav");
  const auto b = audio.playEffect("b.wav");
  audio.stopEffect(a);
  // Stopping one effect by its id must leave the other playing.
  EXPECT_EQ(recorder->playingEffects(), (std::set<engine::EffectId>{b}));
  audio.stopAllEffects();
  EXPECT_TRUE(recorder->playingEffects().empty());

  // Clearing forgets the calls, not what is playing.
  recorder->clear();
  EXPECT_TRUE(recorder->calls().empty());
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioEngineDefault, TheNullBackendPlaysNothing) {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.setBackend(nullptr);
  audio.playBackgroundMusic("music/title.mp3", true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  // Id 0 means that no effect was started, and stopEffect below has to accept it.
  EXPECT_EQ(audio.playEffect("music/sound/button.wav"), 0u);
  audio.stopEffect(0);
  audio.stopAllEffects();
  audio.stopBackgroundMusic();
  // Passing null installs a real do-nothing object, so backend() still has something to refer to.
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio.backend()), nullptr);
}

}  // namespace

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/audio_backend.h"
#include "engine/platform/recording_audio_backend.h"

namespace desktop {

/// Plays through another backend (the mixer, or nothing when muted) and keeps
/// every call as the headless runner's recording backend does, so that the
/// desktop's state dump lists the sounds as a replay of it will. The game
/// sees the record's answers (effect ids 1, 2, 3 …, music playing from a
/// start to a stop) whatever the device does, so a replay takes the same
/// turns. Main thread only.
class ListenedAudioBackend final : public engine::AudioBackend {
 public:
  /// `timeSource` stamps the records; `output` may be null (silence).
  ListenedAudioBackend(std::function<double()> timeSource,
                       std::unique_ptr<engine::AudioBackend> output);

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override { return record_.isBackgroundMusicPlaying(); }
  engine::EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) override;
  void stopEffect(engine::EffectId id) override;
  void stopAllEffects() override;

  const engine::RecordingAudioBackend& record() const { return record_; }

 private:
  engine::RecordingAudioBackend record_;
  std::unique_ptr<engine::AudioBackend> output_;
  std::map<engine::EffectId, engine::EffectId> outputIds_;  // the record's id to the output's
};

}  // namespace desktop

/*
 * Keeps one owned backend behind a shared instance and hands it each music or effect call
 * unchanged. The constructor and setBackend both leave a non-null pointer, which is why the
 * forwarding methods dereference it without a check.
 */
#include "engine/platform/audio_engine.h"

#include <utility>

namespace engine {

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine& AudioEngine::getInstance() {
  static AudioEngine instance;
  return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  // The assignment destroys the previous backend, so a reference taken from backend() earlier must
  // not be used afterwards.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  backend_->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  backend_->stopBackgroundMusic(releaseData);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  return backend_->isBackgroundMusicPlaying();
}

EffectId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
  return backend_->playEffect(file, loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(EffectId id) {
  backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
  backend_->stopAllEffects();
}

}  // namespace engine

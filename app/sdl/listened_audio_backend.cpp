/*
 * Passes each sound command first to a recording backend and then, if there is one, to a real
 * output, while the caller gets only the record's answers. The two number their effects
 * independently, so outputIds_ translates a record id when an effect is stopped.
 */
#include "app/sdl/listened_audio_backend.h"

namespace desktop {
namespace {

// The map is ordered by id, so its first entry is the oldest while ids count up. The 257th entry
// pushes that one out, and a later stop of it reaches the record alone.
constexpr std::size_t kMaxRememberedEffects = 256;

}  // namespace

ListenedAudioBackend::ListenedAudioBackend(std::function<double()> timeSource,
                                           std::unique_ptr<engine::AudioBackend> output)
    : record_(std::move(timeSource)), output_(std::move(output)) {}

void ListenedAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  record_.playBackgroundMusic(file, loop);
  if (output_) output_->playBackgroundMusic(file, loop);
}

void ListenedAudioBackend::stopBackgroundMusic(bool releaseData) {
  record_.stopBackgroundMusic(releaseData);
  if (output_) output_->stopBackgroundMusic(releaseData);
}

engine::EffectId ListenedAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                                  float pan, float gain) {
  const engine::EffectId id = record_.playEffect(file, loop, pitch, pan, gain);
  if (output_) {
    // An id of 0 means the output started nothing, so there is nothing to map.
    if (const engine::EffectId played = output_->playEffect(file, loop, pitch, pan, gain))
      outputIds_[id] = played;
    // Effects that end by themselves are never stopped: forget the oldest.
    if (outputIds_.size() > kMaxRememberedEffects) outputIds_.erase(outputIds_.begin());
  }
  return id;
}

void ListenedAudioBackend::stopEffect(engine::EffectId id) {
  record_.stopEffect(id);
  if (const auto found = outputIds_.find(id); found != outputIds_.end()) {
    if (output_) output_->stopEffect(found->second);
    outputIds_.erase(found);
  }
}

void ListenedAudioBackend::stopAllEffects() {
  record_.stopAllEffects();
  if (output_) output_->stopAllEffects();
  outputIds_.clear();
}

}  // namespace desktop

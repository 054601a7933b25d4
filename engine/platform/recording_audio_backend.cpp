/*
 * Logs audio calls as timestamped records and tracks what would be playing, without making a
 * sound. Every play or stop call goes through record, which appends an entry holding time and
 * kind; the calling method then fills in the fields that kind uses and updates the playing state.
 */
#include "engine/platform/recording_audio_backend.h"

#include <utility>

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(std::function<double()> timeSource)
    : timeSource_(std::move(timeSource)) {}

AudioCall& RecordingAudioBackend::record(std::string kind) {
  // The reference points into calls_, so it holds only until the next append or clear; callers
  // must finish filling it before then.
  AudioCall& call = calls_.emplace_back();
  call.timeSeconds = timeSource_ ? timeSource_() : 0.0;
  call.kind = std::move(kind);
  return call;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  AudioCall& call = record("music");
  call.file = file;
  call.loop = loop;
  musicFile_ = file;
  musicPlaying_ = true;
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
  record("stopMusic").releaseData = releaseData;
  musicPlaying_ = false;
}

EffectId RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
  AudioCall& call = record("effect");
  call.file = file;
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  call.id = nextId_++;
  playingEffects_.insert(call.id);
  return call.id;
}

void RecordingAudioBackend::stopEffect(EffectId id) {
  record("stopEffect").id = id;
  // An id that is unknown or already stopped changes nothing here, yet the call is still logged.
  playingEffects_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
  record("stopAllEffects");
  playingEffects_.clear();
}

std::vector<AudioCall> RecordingAudioBackend::callsOfKind(std::string_view kind) const {
  std::vector<AudioCall> matching;
  for (const auto& call : calls_) {
    if (call.kind == kind) matching.push_back(call);
  }
  return matching;
}

}  // namespace engine

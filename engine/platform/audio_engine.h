#pragma once

#include <memory>
#include <string>

#include "engine/platform/audio_backend.h"

namespace engine {

/// The game's audio player: background music and sound effects, forwarded to
/// a replaceable backend (by default a NullAudioBackend). Values are passed on
/// unchanged; the backend clamps what it cannot play. Main thread only.
class AudioEngine {
 public:
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  /// The process-wide audio player.
  static AudioEngine& getInstance();

  /// Installs the backend the calls go to, and owns it; nullptr installs the
  /// null backend again (which also resets the player for tests).
  void setBackend(std::unique_ptr<AudioBackend> backend);
  /// The backend in use (owned by the engine).
  AudioBackend& backend() { return *backend_; }

  /// Plays `file` as background music; `loop` repeats it without end.
  void playBackgroundMusic(const std::string& file, bool loop = false);
  /// Stops the background music; by default its data stays loaded.
  void stopBackgroundMusic(bool releaseData = false);
  /// True while background music is playing.
  bool isBackgroundMusicPlaying() const;
  /// Plays the effect `file`: `pitch` 1 = as recorded, `pan` -1 left … 1
  /// right, `gain` 0 … 1. Returns its id, 0 when nothing started.
  EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f);
  /// Stops one effect by id.
  void stopEffect(EffectId id);
  /// Stops every effect.
  void stopAllEffects();

 private:
  AudioEngine();

  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Identifies one playing sound effect; 0 means none (nothing was started).
using EffectId = std::uint32_t;

/// What plays sound: the interface behind AudioEngine, implemented by the real
/// mixer, by the null backend and by the recording backend of the tests.
/// Files are asset names, resolved by the backend (through FileUtils for a
/// real one). Called on the main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts `file` as the one background music, replacing any music playing;
  /// `loop` repeats it without end.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  /// Stops the background music. With `releaseData` false the decoded music
  /// stays loaded so that playing it again starts at once.
  virtual void stopBackgroundMusic(bool releaseData) = 0;
  /// True while background music is playing.
  virtual bool isBackgroundMusicPlaying() const = 0;
  /// Starts the effect `file`. `pitch` scales the playback rate (1 = as
  /// recorded, > 0), `pan` places it from left (-1) through centre (0) to
  /// right (1), `gain` scales its volume (0 silent to 1 full). Returns its id,
  /// or 0 when it could not start.
  virtual EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) = 0;
  /// Stops one effect; an id that is not playing is ignored.
  virtual void stopEffect(EffectId id) = 0;
  /// Stops every effect.
  virtual void stopAllEffects() = 0;
};

/// A backend that plays nothing: the default, for programs without sound.
/// It keeps no state, so music never counts as playing and effects get id 0.
class NullAudioBackend final : public AudioBackend {
 public:
  void playBackgroundMusic(const std::string&, bool) override {}
  void stopBackgroundMusic(bool) override {}
  bool isBackgroundMusicPlaying() const override { return false; }
  EffectId playEffect(const std::string&, bool, float, float, float) override { return 0; }
  void stopEffect(EffectId) override {}
  void stopAllEffects() override {}
};

}  // namespace engine

#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio_backend.h"

namespace engine {

/// One call made to a RecordingAudioBackend.
struct AudioCall {
  double timeSeconds = 0.0;  ///< from the backend's time source
  /// "music", "stopMusic", "effect", "stopEffect" or "stopAllEffects".
  std::string kind;
  std::string file;          ///< "music" and "effect"; empty otherwise
  bool loop = false;         ///< "music" and "effect"
  float pitch = 1.0f;        ///< "effect"
  float pan = 0.0f;          ///< "effect"
  float gain = 1.0f;         ///< "effect"
  bool releaseData = false;  ///< "stopMusic"
  EffectId id = 0;           ///< "effect": the id returned; "stopEffect": the id given
};

/// A backend that plays nothing and keeps every call, with the time it was
/// made, for tests and the headless runner to check what was heard. It also
/// keeps the state a player would have: music counts as playing from a
/// "music" call until a "stopMusic" (it never ends by itself, looping or not),
/// and effects get ids 1, 2, 3, ... in order.
class RecordingAudioBackend final : public AudioBackend {
 public:
  /// `timeSource` gives the current time in seconds for each record (for
  /// example the virtual clock's); without one every record has time 0.
  explicit RecordingAudioBackend(std::function<double()> timeSource = {});

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
  EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                      float gain) override;
  void stopEffect(EffectId id) override;
  void stopAllEffects() override;

  /// Every call so far, oldest first.
  const std::vector<AudioCall>& calls() const { return calls_; }
  /// The calls of one kind ("effect", ...), oldest first.
  std::vector<AudioCall> callsOfKind(std::string_view kind) const;
  /// The music last started, "" before any.
  const std::string& musicFile() const { return musicFile_; }
  /// Ids of the effects started and not stopped yet.
  const std::set<EffectId>& playingEffects() const { return playingEffects_; }
  /// Forgets the calls so far; the playing state and the id counter stay.
  void clear() { calls_.clear(); }

 private:
  AudioCall& record(std::string kind);

  std::function<double()> timeSource_;
  std::vector<AudioCall> calls_;
  std::string musicFile_;
  bool musicPlaying_ = false;
  std::set<EffectId> playingEffects_;
  EffectId nextId_ = 1;
};

}  // namespace engine

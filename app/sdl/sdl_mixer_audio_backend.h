#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace desktop {

/// Left and right volumes (0 to 255) of the mixer's panning for a pan of -1
/// (left) through 0 (centre) to 1 (right), clamped to that range. A balance
/// rather than a constant-power pan: the centre plays both sides at full
/// volume, as the sound was recorded, and moving away only lowers the far side.
std::pair<std::uint8_t, std::uint8_t> panningVolumes(float pan);

/// Real sound through SDL_mixer: one background music (a Mix_Music, loaded
/// from the file and kept until another file is played or the data is
/// released) and sound effects (a Mix_Chunk per file, decoded on first use
/// and cached for the backend's life) on kChannels mixer channels.
///
/// Asset names are resolved with FileUtils::getInstance().fullPathForFilename;
/// a missing or undecodable file plays nothing, said once per file on stderr.
/// The mixer does not resample, so a pitch other than 1 plays at 1 (said once).
/// Gain maps to the channel volume, pan to Mix_SetPanning (see panningVolumes).
/// When every channel is busy a new effect does not start (id 0).
///
/// Owns the SDL audio subsystem and the mixer's device between open() and
/// destruction; one backend at a time. Main thread only.
class SdlMixerAudioBackend final : public engine::AudioBackend {
 public:
  /// Mixer channels for effects.
  static constexpr int kChannels = 32;

  /// Opens the default audio device through SDL_mixer (44.1 kHz stereo).
  /// Null, with one line on stderr saying why, when there is none (no sound
  /// card, SDL_AUDIODRIVER=none, ...).
  static std::unique_ptr<SdlMixerAudioBackend> open();

  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override;
  engine::EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) override;
  void stopEffect(engine::EffectId id) override;
  void stopAllEffects() override;

  /// Whether the effect `id` is still sounding (a one-shot effect stops by
  /// itself at its end).
  bool isEffectPlaying(engine::EffectId id) const;
  /// The asset name of the music loaded now ("" when none is).
  const std::string& loadedMusicFile() const { return musicFile_; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

  SdlMixerAudioBackend();
  /// The decoded effect, or null (a failure is remembered, so said once).
  Mix_Chunk* chunkFor(const std::string& file);
  void releaseMusic();

  MusicPtr music_;
  std::string musicFile_;
  std::map<std::string, ChunkPtr, std::less<>> chunks_;
  // The id of the effect last started on each channel: a channel is reused
  // once its effect ends, and a stale id must not stop the newcomer.
  std::vector<engine::EffectId> channelEffects_;
  engine::EffectId nextEffectId_ = 1;
};

/// The audio backend of the desktop game: SDL_mixer on the default device,
/// or, when no device opens, a silent backend so that the game goes on
/// without sound (open() has said why, in one line on stderr).
std::unique_ptr<engine::AudioBackend> makeDesktopAudioBackend();

}  // namespace desktop

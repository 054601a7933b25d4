#include "app/sdl/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"audio"};
}  // namespace

namespace desktop {
namespace {

constexpr int kFrequencyHz = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkBytes = 1024;

// Clamping first keeps the result within 0 to 255, so the cast cannot wrap; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t volumeByte(float fraction) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

void logNoDevice(const char* reason) {
  engine::logError(kLog,
                   std::string("no audio device (") + reason + "): the game goes on without sound");
}

}  // namespace

std::pair<std::uint8_t, std::uint8_t> panningVolumes(float pan) {
  // NaN would survive std::clamp; treat it as the centre.
  if (std::isnan(pan)) pan = 0.0f;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // The side panned towards stays at full volume and the other fades: pan 0.5 gives (128, 255),
  // pan -1 gives (255, 0).
  return {volumeByte(1.0f - std::max(pan, 0.0f)), volumeByte(1.0f + std::min(pan, 0.0f))};
}

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

void SdlMixerAudioBackend::MusicDeleter::operator()(_Mix_Music* music) const {
  Mix_FreeMusic(music);
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logNoDevice(SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkBytes) != 0) {
    logNoDevice(Mix_GetError());
    // Balances the successful init above, as no object exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Decoders load on demand when this fails; only ask for the formats the
  // assets use so that a missing optional one is not an error.
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend);
}

SdlMixerAudioBackend::SdlMixerAudioBackend() {
  const int channels = Mix_AllocateChannels(kChannels);
  // Sized by what the mixer really allocated, so that an index is a channel number; 0 marks a
  // channel with no known effect.
  channelEffects_.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // Nothing may still play from a chunk or music that is about to be freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // Freed by hand because the members would otherwise be destroyed after this body, when the mixer
  // is already closed.
  music_.reset();
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::releaseMusic() {
  Mix_HaltMusic();
  music_.reset();
  // Keeps the name in step with music_, so a failed load is tried again at the next call.
  musicFile_.clear();
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  if (!music_ || musicFile_ != file) {
    releaseMusic();
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
      engine::logErrorOnce(kLog, "music:" + file, "music \"" + file + "\": no such file");
      return;
    }
    music_.reset(Mix_LoadMUS(path.c_str()));
    if (!music_) {
      engine::logErrorOnce(kLog, "music:" + file,
                           "music \"" + path + "\": cannot decode (" + Mix_GetError() + ")");
      return;
    }
    musicFile_ = file;
  }
  // 0 plays once; -1 repeats without end.
  if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) != 0) {
    engine::logErrorOnce(kLog, "music-play:" + file,
                         "music \"" + file + "\": cannot play (" + Mix_GetError() + ")");
  }
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
  Mix_HaltMusic();
  // Without releaseData the music stays loaded, ready for the next play of the same file.
  if (releaseData) releaseMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
  // SDL_mixer counts paused music as playing, so the pause has to be ruled out separately.
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file) {
  if (const auto found = chunks_.find(file); found != chunks_.end()) return found->second.get();
  ChunkPtr chunk;
  const std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
  if (path.empty()) {
    engine::logError(kLog, "sound \"" + file + "\": no such file");
  } else {
    chunk.reset(Mix_LoadWAV(path.c_str()));
    if (!chunk)
      engine::logError(kLog, "sound \"" + path + "\": cannot decode (" + Mix_GetError() + ")");
  }
  // A failure is cached too, so that a sound played every frame is said once
  // and not looked up again.
  return chunks_.emplace(file, std::move(chunk)).first->second.get();
}

engine::EffectId SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                                  float pan, float gain) {
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return 0;
  if (pitch != 1.0f) {
    engine::logErrorOnce(kLog, "sdl-mixer-pitch",
                         "the SDL mixer does not change pitch: effects play at pitch 1");
  }
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || static_cast<std::size_t>(channel) >= channelEffects_.size()) return 0;
  // Volume and panning belong to the channel and outlive the effect: set both
  // on every start so that nothing carries over from the channel's last use.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const auto [left, right] = panningVolumes(pan);
  Mix_SetPanning(channel, left, right);

  const engine::EffectId id = nextEffectId_;
  nextEffectId_ = nextEffectId_ == UINT32_MAX ? 1 : nextEffectId_ + 1;
  channelEffects_[static_cast<std::size_t>(channel)] = id;
  return id;
}

void SdlMixerAudioBackend::stopEffect(engine::EffectId id) {
  if (id == 0) return;
  const auto found = std::find(channelEffects_.begin(), channelEffects_.end(), id);
  if (found == channelEffects_.end()) return;
  Mix_HaltChannel(static_cast<int>(found - channelEffects_.begin()));
  *found = 0;
}

void SdlMixerAudioBackend::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelEffects_.begin(), channelEffects_.end(), 0);
}

bool SdlMixerAudioBackend::isEffectPlaying(engine::EffectId id) const {
  if (id == 0) return false;
  const auto found = std::find(channelEffects_.begin(), channelEffects_.end(), id);
  // An id stays in its slot after the effect ends by itself, so the mixer must be asked as well.
  return found != channelEffects_.end() &&
         Mix_Playing(static_cast<int>(found - channelEffects_.begin())) != 0;
}

std::unique_ptr<engine::AudioBackend> makeDesktopAudioBackend() {
  // Without a device the caller still gets a working object, so it needs no null check.
  if (auto mixer = SdlMixerAudioBackend::open()) return mixer;
  return std::make_unique<engine::NullAudioBackend>();
}

}  // namespace desktop

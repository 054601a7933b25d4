#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

/// Mono sound, samples −1 to 1.
struct Sound {
  int sampleRate = 22050;
  std::vector<float> samples;
  bool loops = false;  ///< tails that run past the end wrap to the start (music)
};

enum class Wave { kSine, kSquare, kTriangle, kSaw };

/// A sound of `seconds` of silence.
Sound silence(double seconds, int sampleRate = 22050);

/// Adds a tone from `start` lasting `duration` seconds whose pitch slides from
/// `fromHz` to `toHz` (exponentially), with a linear attack and an exponential decay
/// that reaches −60 dB at the end.
void addTone(Sound& sound, double start, double duration, double fromHz, double toHz,
             double amplitude, Wave wave, double attack = 0.005, double vibratoHz = 0.0,
             double vibratoDepth = 0.0);

/// Adds noise through a one-pole low-pass filter whose cutoff slides from `fromHz`
/// to `toHz`, with the same envelope as addTone.
void addNoise(Sound& sound, double start, double duration, double amplitude, double fromHz,
              double toHz, double attack = 0.002, unsigned seed = 1);

/// Scales the sound so that its loudest sample is `peak`.
void normalize(Sound& sound, double peak = 0.9);

/// 16-bit PCM samples (clipped).
std::vector<std::int16_t> toPcm16(const Sound& sound);

}  // namespace assetgen

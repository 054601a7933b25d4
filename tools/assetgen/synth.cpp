/*
 * Builds sounds sample by sample in a float buffer. silence fixes the length, then addTone and
 * addNoise compute a shaped signal and add it through mixAt, so layers sum and may pass ±1 until
 * normalize or the clamp in toPcm16 brings them back. Nothing grows the buffer: what runs past the
 * end is dropped, or wrapped when the sound loops.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Phase counts cycles, not radians; only its fraction matters.
double wave(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::kSine:
      return std::sin(2 * M_PI * p);
    case Wave::kSquare:
      return p < 0.5 ? 0.7 : -0.7;
    case Wave::kTriangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::kSaw:
      return 2 * p - 1;
  }
  return 0;
}

void mixAt(Sound& sound, long index, double value) {
  const long n = static_cast<long>(sound.samples.size());
  // The second modulo makes negative indexes wrap too: with n = 100, −3 becomes 97 and 105 becomes
  // 5. A looping sound must not be empty.
  if (sound.loops) index = ((index % n) + n) % n;
  if (index < 0 || index >= n) return;
  sound.samples[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

double envelope(double t, double duration, double attack) {
  if (t < attack) return t / attack;
  // −60 dB at the end of the note.
  return std::exp(-6.9 * (t - attack) / std::max(1e-3, duration - attack));
}

}  // namespace

Sound silence(double seconds, int sampleRate) {
  Sound s;
  s.sampleRate = sampleRate;
  s.samples.assign(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f);
  return s;
}

void addTone(Sound& sound, double start, double duration, double fromHz, double toHz,
             double amplitude, Wave w, double attack, double vibratoHz, double vibratoDepth) {
  const long first = std::lround(start * sound.sampleRate);
  const long count = std::lround(duration * sound.sampleRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sound.sampleRate;
    const double u = static_cast<double>(i) / std::max(1L, count);
    // Equal steps of u multiply the pitch equally: 520 to 780 Hz passes about 637 Hz halfway. Both
    // frequencies must be above zero.
    double f = fromHz * std::pow(toHz / fromHz, u);
    if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t);
    // Summing the phase step by step keeps the wave continuous while the pitch slides.
    phase += f / sound.sampleRate;
    mixAt(sound, first + i, amplitude * envelope(t, duration, attack) * wave(w, phase));
  }
}

void addNoise(Sound& sound, double start, double duration, double amplitude, double fromHz,
              double toHz, double attack, unsigned seed) {
  const long first = std::lround(start * sound.sampleRate);
  const long count = std::lround(duration * sound.sampleRate);
  std::uint32_t state = seed * 2654435761u + 1;
  double low = 0;
  for (long i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const double white = (state >> 8) / 8388608.0 - 1.0;
    const double u = static_cast<double>(i) / std::max(1L, count);
    const double cutoff = fromHz * std::pow(toHz / fromHz, u);
    // Share of the gap to the input closed per sample: about 0.25 for a 1000 Hz cutoff at 22050
    // samples per second.
    const double k = 1 - std::exp(-2 * M_PI * cutoff / sound.sampleRate);
    low += (white - low) * k;
    const double t = static_cast<double>(i) / sound.sampleRate;
    mixAt(sound, first + i, amplitude * envelope(t, duration, attack) * low * 1.6);
  }
}

void normalize(Sound& sound, double peak) {
  float loudest = 0;
  for (float s : sound.samples) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale from and would divide by zero.
  if (loudest <= 0) return;
  const float k = static_cast<float>(peak / loudest);
  for (float& s : sound.samples) s *= k;
}

std::vector<std::int16_t> toPcm16(const Sound& sound) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(sound.samples.size());
  for (float s : sound.samples) {
    pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
  }
  return pcm;
}

}  // namespace assetgen

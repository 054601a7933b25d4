#include <cmath>

#include "tools/assetgen/sound_effects.h"

namespace assetgen {

namespace {

double midiHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

Sound makeMusic() {
  // 12 bars at 120 beats a minute, 4 beats a bar: 24 seconds, looping seamlessly.
  constexpr double beat = 0.5;
  constexpr int bars = 12;
  Sound s = silence(bars * 4 * beat);
  s.loops = true;
  // C – G – Am – F, with a turn to Dm – G in the last phrase.
  const int roots[bars] = {48, 43, 45, 41, 48, 43, 45, 41, 50, 43, 48, 43};
  const int thirds[bars] = {4, 4, 3, 4, 4, 4, 3, 4, 3, 4, 4, 4};
  // A cheerful melody on the C major pentatonic, one entry per eighth note (0 = rest).
  const int melody[bars][8] = {{72, 0, 76, 79, 81, 79, 76, 0},  {74, 0, 79, 0, 74, 76, 74, 71},
                               {72, 0, 76, 0, 81, 0, 79, 76},   {77, 76, 74, 72, 74, 0, 0, 0},
                               {72, 76, 79, 84, 81, 0, 79, 0},  {83, 81, 79, 76, 74, 0, 79, 0},
                               {76, 0, 72, 76, 81, 79, 76, 72}, {74, 0, 72, 0, 69, 0, 0, 0},
                               {74, 77, 81, 0, 77, 74, 72, 0},  {71, 74, 79, 0, 83, 81, 79, 74},
                               {76, 0, 79, 0, 84, 0, 81, 79},   {76, 74, 72, 0, 74, 0, 71, 0}};
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * 4 * beat;
    const int root = roots[bar];
    // Bass: root and fifth on the beats.
    for (int b = 0; b < 4; ++b) {
      const int n = b % 2 == 0 ? root : root + 7;
      addTone(s, t0 + b * beat, beat * 0.95, midiHz(n - 12), midiHz(n - 12), 0.32, Wave::kTriangle,
              0.01);
    }
    // Chords: a soft arpeggio of the triad in sixteenths.
    const int triad[3] = {root + 12, root + 12 + thirds[bar], root + 19};
    for (int i = 0; i < 16; ++i) {
      const int n = triad[(i % 4 == 3) ? 1 : i % 3];
      addTone(s, t0 + i * beat / 4, beat * 0.6, midiHz(n), midiHz(n), 0.07, Wave::kSquare, 0.004);
    }
    // Melody with a little vibrato.
    for (int i = 0; i < 8; ++i) {
      const int n = melody[bar][i];
      if (n == 0) continue;
      int length = 1;
      while (i + length < 8 && melody[bar][i + length] == 0 && length < 2) ++length;
      const double d = length * beat / 2 * 1.1;
      addTone(s, t0 + i * beat / 2, d, midiHz(n), midiHz(n), 0.22, Wave::kTriangle, 0.01, 5.5,
              0.006);
      addTone(s, t0 + i * beat / 2, d, midiHz(n + 12), midiHz(n + 12), 0.05, Wave::kSine, 0.01);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
    for (int b = 0; b < 4; ++b) {
      const double t = t0 + b * beat;
      if (b % 2 == 0)
        addTone(s, t, 0.18, 140, 45, 0.55, Wave::kSine, 0.002);
      else
        addNoise(s, t, 0.16, 0.3, 5000, 1800, 0.001, 7u + static_cast<unsigned>(bar * 4 + b));
      addNoise(s, t + beat / 2, 0.04, 0.08, 12000, 9000, 0.001,
               99u + static_cast<unsigned>(bar * 4 + b));
      addNoise(s, t, 0.04, 0.06, 12000, 9000, 0.001, 199u + static_cast<unsigned>(bar * 4 + b));
    }
  }
  normalize(s, 0.8);
  return s;
}

}  // namespace assetgen

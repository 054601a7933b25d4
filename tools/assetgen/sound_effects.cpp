/*
 * Synthesizes short sound effects from tones and filtered noise and pairs each with its asset
 * name. Each recipe follows the same path: silence fixes the length, addTone and addNoise mix
 * layers into it, and normalize comes last to bring the loudest sample to a chosen peak.
 * Amplitudes inside a recipe therefore set only the balance between its layers, not the final
 * loudness. makeSoundEffects calls the recipes and returns the sounds in memory, writing nothing.
 */
#include "tools/assetgen/sound_effects.h"

#include <cmath>

namespace assetgen {

namespace {

// Equal temperament: 12 semitones double the frequency, so note(0) is 440 Hz, note(12) 880 Hz and
// note(3) about 523 Hz.
double note(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Sound click() {
  Sound s = silence(0.06);
  addTone(s, 0, 0.04, 1800, 1200, 0.6, Wave::kSquare, 0.001);
  addNoise(s, 0, 0.02, 0.4, 6000, 2000);
  normalize(s, 0.7);
  return s;
}

Sound bloop() {
  Sound s = silence(0.14);
  addTone(s, 0, 0.06, 520, 780, 0.7, Wave::kTriangle, 0.002);
  // Starts 0.01 s before the first tone ends and at the 780 Hz that one slides to, so the two
  // follow on as one rising sweep.
  addTone(s, 0.05, 0.08, 780, 1170, 0.6, Wave::kTriangle, 0.002);
  normalize(s, 0.7);
  return s;
}

Sound coins() {
  Sound s = silence(0.45);
  addTone(s, 0, 0.18, note(26), note(26), 0.5, Wave::kSquare, 0.002);
  addTone(s, 0.07, 0.35, note(31), note(31), 0.5, Wave::kSquare, 0.002);
  // An octave above the second note, 43 being 31 + 12, and quieter, which brightens it.
  addTone(s, 0.07, 0.35, note(43), note(43), 0.15, Wave::kSine, 0.002);
  normalize(s, 0.75);
  return s;
}

Sound levelUp() {
  Sound s = silence(0.7);
  const int steps[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    addTone(s, i * 0.08, 0.35, note(steps[i]), note(steps[i]), 0.45, Wave::kSquare, 0.003);
    addTone(s, i * 0.08, 0.4, note(steps[i] + 12), note(steps[i] + 12), 0.2, Wave::kSine, 0.003);
  }
  normalize(s, 0.8);
  return s;
}

// Kinds 1 and 2 have their own recipes; any other value gets the heavy swing.
Sound heroAttack(int kind) {
  Sound s = silence(0.35);
  if (kind == 1) {
    addNoise(s, 0, 0.22, 0.9, 7000, 900, 0.02, 11);  // a blade through the air
    addTone(s, 0.02, 0.12, 2400, 1800, 0.12, Wave::kSine);
  } else if (kind == 2) {
    addTone(s, 0, 0.25, 1600, 380, 0.5, Wave::kSaw, 0.004);  // a magic bolt
    addTone(s, 0, 0.25, 2400, 700, 0.25, Wave::kSine, 0.004, 30, 0.03);
    addNoise(s, 0, 0.1, 0.25, 8000, 3000);
  } else {
    addNoise(s, 0, 0.26, 0.8, 2500, 400, 0.04, 13);  // a heavy swing
    addTone(s, 0.16, 0.18, 130, 45, 0.9, Wave::kSine, 0.002);
  }
  normalize(s, 0.85);
  return s;
}

Sound heroHurt(int kind) {
  Sound s = silence(0.3);
  const double base = kind == 2 ? 330 : (kind == 1 ? 240 : 170);
  addTone(s, 0, 0.22, base, base * 0.7, 0.6, Wave::kSquare, 0.005, 25, 0.04);
  addNoise(s, 0, 0.08, 0.5, 3000, 800);
  normalize(s, 0.8);
  return s;
}

Sound heroSkill(int kind) {
  Sound s = silence(kind == 2 ? 1.4 : 1.1);
  if (kind == 1) {
    addNoise(s, 0, 1.0, 0.6, 600, 6000, 0.3, 21);  // rising whirl
    for (int i = 0; i < 4; ++i)
      addTone(s, 0.1 + i * 0.2, 0.5, note(12 + i * 4), note(12 + i * 4), 0.25, Wave::kSine);
  } else if (kind == 2) {
    const int chord[] = {0, 4, 7, 12, 16, 19};
    for (int i = 0; i < 6; ++i) {
      // The chord enters one note every 0.09 s; the triangle tone below doubles each note an
      // octave up, 15 being 3 + 12.
      addTone(s, i * 0.09, 1.0, note(chord[i] + 3), note(chord[i] + 3), 0.25, Wave::kSine, 0.02, 6,
              0.01);
      addTone(s, i * 0.09, 0.6, note(chord[i] + 15), note(chord[i] + 15), 0.08, Wave::kTriangle);
    }
    addNoise(s, 0, 1.2, 0.15, 9000, 4000, 0.2, 22);
  } else {
    addTone(s, 0, 1.0, 70, 45, 0.9, Wave::kSine, 0.05);  // rumble and a storm of air
    addNoise(s, 0, 1.1, 0.7, 400, 2500, 0.2, 23);
  }
  normalize(s, 0.85);
  return s;
}

Sound enemyStrike() {
  Sound s = silence(0.6);
  addTone(s, 0, 0.5, 120, 80, 0.7, Wave::kSaw, 0.03, 9, 0.06);
  addNoise(s, 0, 0.45, 0.5, 1200, 300, 0.03, 31);
  normalize(s, 0.85);
  return s;
}

Sound enemyDeath(int kind) {
  // Bigger enemies fall lower and longer; each kind has its own voice.
  static const double pitch[] = {0,   420, 110, 640, 900, 300, 260, 200, 150,
                                 130, 380, 170, 120, 160, 110, 90,  1300};
  // Kind indexes the table directly, so it must be 1 to 16; slot 0 only makes the numbering start
  // at 1.
  const double base = pitch[kind];
  // The comparison counts as 0 or 1: kind 2 at 110 Hz lasts 0.6 s, kind 1 at 420 Hz lasts 0.35 s.
  const double length = 0.35 + 0.25 * (base < 200);
  Sound s = silence(length + 0.1);
  const Wave w = kind % 3 == 0 ? Wave::kTriangle : (kind % 3 == 1 ? Wave::kSquare : Wave::kSaw);
  addTone(s, 0, length, base, base * 0.45, 0.55, w, 0.005, 12, 0.05);
  // A seed per kind gives each death a different noise pattern that stays the same from run to
  // run.
  addNoise(s, 0, length * 0.6, 0.35, 2500, 300, 0.005, 40u + static_cast<unsigned>(kind));
  if (kind == 16) {
    // The treasure creature rings like coins.
    addTone(s, 0.05, 0.3, note(31), note(31), 0.3, Wave::kSine);
  }
  normalize(s, 0.8);
  return s;
}

}  // namespace

std::vector<std::pair<std::string, Sound>> makeSoundEffects() {
  std::vector<std::pair<std::string, Sound>> out;
  out.emplace_back("music/sound/button.wav", click());
  out.emplace_back("music/button.wav", bloop());
  out.emplace_back("music/sound/up.wav", levelUp());
  out.emplace_back("music/sound/gold.mp3", coins());
  out.emplace_back("music/sound/npc2_hit.wav", enemyStrike());
  for (int k = 1; k <= 3; ++k) {
    out.emplace_back("music/sound/hero" + std::to_string(k) + "_hit.wav", heroAttack(k));
    out.emplace_back("music/sound/hero" + std::to_string(k) + "_shang.wav", heroHurt(k));
    out.emplace_back("music/sound/hero" + std::to_string(k) + "_ji.wav", heroSkill(k));
  }
  for (int k = 1; k <= 16; ++k)
    out.emplace_back("music/sound/npc" + std::to_string(k) + "_die.wav", enemyDeath(k));
  return out;
}

}  // namespace assetgen

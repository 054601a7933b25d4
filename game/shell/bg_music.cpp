/*
 * Plays one-shot effects through the audio engine and holds the switch that gates button clicks.
 */
#include "game/shell/bg_music.h"

#include "engine/platform/audio_engine.h"

bool isBgMusic = true;

void playEffectOnce(const char* file) {
  engine::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void playButtonClick() {
  if (isBgMusic) playEffectOnce(kButtonClickSound);
}

/*
 * Swaps a music button's images and, on each toggle, moves isBgMusic, the playback and the look
 * together, so the flag can be read elsewhere as the current choice.
 */
#include "game/shell/music_button_looks.h"

#include "engine/platform/audio_engine.h"
#include "engine/ui/button.h"
#include "game/shell/bg_music.h"

using engine::ui::Button;
using engine::ui::TextureResType;

void showMusicOnLook(Button& button) {
  button.loadTextures("yinyue1.png", "yiniyue2.png", "", TextureResType::PLIST);
}

void showMusicOffLook(Button& button) {
  button.loadTextures("yinyue3.png", "yinyue4.png", "", TextureResType::PLIST);
}

void toggleMusic(engine::Ref* sender) {
  // Yields null for a null sender or another type; the flag and the sound still change.
  auto* button = dynamic_cast<Button*>(sender);
  engine::AudioEngine& audio = engine::AudioEngine::getInstance();
  if (isBgMusic) {
    isBgMusic = false;
    playEffectOnce(kButtonClickSound);
    audio.stopBackgroundMusic(false);
    if (button) showMusicOffLook(*button);
  } else {
    isBgMusic = true;
    audio.playBackgroundMusic(kBackgroundMusic, true);
    if (button) showMusicOnLook(*button);
  }
}

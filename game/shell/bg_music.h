#pragma once

/// Whether music and sound effects play: 1 at program start, set from the
/// host by each new title scene and toggled by the music buttons of the
/// title and the HUD. Lives for the run only; never stored. Main thread only.
extern bool isBgMusic;

/// The click of every button: "music/sound/button.wav".
inline constexpr const char* kButtonClickSound = "music/sound/button.wav";
/// The music of the title and of the battle: "music/yinyue.mp3".
inline constexpr const char* kBackgroundMusic = "music/yinyue.mp3";

/// Plays `file` once as a sound effect: no loop, pitch 1.0, pan 0.0, gain 1.0,
/// whatever isBgMusic says (the caller decides).
void playEffectOnce(const char* file);

/// Plays the button click once, only while isBgMusic is set.
void playButtonClick();

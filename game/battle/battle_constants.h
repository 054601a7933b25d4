#pragma once

#include <cstdint>

#include "engine/base/vec2.h"

// The battle's numbers that more than the battle scene relies on: the
// programs that press its controls (the runner, the automatic player, the
// desktop's keys, the soak), the asset check, the benchmarks and the tests
// take them from here, so that a change reaches all of them at once.

/// Children of the battle scene, by tag: the tile map, and the joystick; the
/// normal-attack button is tagged inside the menu that holds it.
inline constexpr int kTileMapTag = 113;
inline constexpr int kRockerTag = 111;
inline constexpr int kAttackButtonTag = 112;
/// The hero, a child of the tile map.
inline constexpr int kHeroTag = 110;

/// The joystick's centre on the screen (from the visible origin) and its
/// radius, in points.
inline constexpr engine::Vec2 kRockerCentre{150.0f, 150.0f};
inline constexpr float kRockerRadiusPoints = 110.0f;

/// The field the actors move on, in points (the tile map's extent).
inline constexpr float kFieldWidth = 2880.0f;
inline constexpr float kFieldHeight = 1620.0f;

/// The movement tick (steering, camera, depth), and the spawn tick.
inline constexpr float kMoveTickSeconds = 0.03f;
inline constexpr float kSpawnTickSeconds = 0.2f;

/// The normal attack's combo: steps 1 to 5, and a press at most this many
/// milliseconds (at least 1) after the previous attack's end goes on to the
/// next step.
inline constexpr int kComboSteps = 5;
inline constexpr std::int64_t kComboWindowMilliseconds = 499;
/// A hit tests no enemy farther than this from the point it is tested at.
inline constexpr float kHitReachPoints = 300.0f;

/// The hero's blood and mana bars float this far above the hero.
inline constexpr float kHeroBarRisePoints = 125.0f;

/// Widgets the programs press by name: the title's start button, and the
/// HUD's skill and pause buttons; the music toggles of the title and the HUD.
inline constexpr const char* kStartButtonName = "Button_2";
inline constexpr const char* kSkillButtonName = "Button_13";
inline constexpr const char* kPauseButtonName = "Button_12";
inline constexpr const char* kTitleMusicButtonName = "Button_3";
inline constexpr const char* kHudMusicButtonName = "Button_10";

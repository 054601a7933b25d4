#pragma once

#include <string>
#include <string_view>

#include "game/actors/actor_state.h"

// The naming and frame-count rules of the actors' animations, apart from the
// sprite so that they can be checked on their own.

/// The facing for an angle in degrees: the DIR ranges checked from UP round
/// to UP_LEFT, lower bounds inclusive, upper bounds exclusive; what no range
/// holds (magnitude 157.5 or more, a little beyond ±180 included) is LEFT.
DIR dirForAngle(float angle);

/// The digit 1 … 5 of the animation name for a facing.
int variantForDir(DIR dir);

/// Whether a facing plays the right-facing art mirrored (the left facings).
bool isMirroredDir(DIR dir);

/// "<spriteName>_<action><variant>", e.g. ("hero1", "zhan", UP) → "hero1_zhan1".
std::string animationName(std::string_view spriteName, std::string_view action, DIR dir);

/// The action word of a normal attack at combo step 1 … 5: "gonga" … "gonge".
/// Steps outside 1 … 5 are clamped into that range.
std::string attackActionWord(int attackIndex);

/// Frames of the stand animation: 10 for everyone.
inline constexpr int kStandFrameCount = 10;
/// Frames of the hit animation: 6 for everyone.
inline constexpr int kHitFrameCount = 6;
/// Seconds per frame of every actor animation but the die animations.
inline constexpr float kFrameDelaySeconds = 0.1f;
/// Seconds per frame of the die animations.
inline constexpr float kDieFrameDelaySeconds = 0.15f;

/// Frames of the walk animation: heroes 10; enemies 4 (kind 3), 6 (kind 4),
/// 10 (kind 16), 8 (every other kind). 0 for a type that is neither.
int walkFrameCount(std::string_view typeName, int kind);

/// Frames of the normal attack: hero 1: 6; hero 2: 5, 5, 6, 6, 7 for steps
/// 1 … 5; hero 3: 15; enemy kinds 2: 14 and 12: 16. 0 where no attack exists.
int attackFrameCount(std::string_view typeName, int kind, int attackIndex);

/// Frames of an enemy's die animation: 6 (kinds 8, 10, 12, 14), 7 (9, 16),
/// 10 (15), 8 (every other kind).
int dieFrameCount(int kind);

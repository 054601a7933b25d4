#pragma once

#include <array>
#include <cstdint>

/// The band along the field's edges that the statistics count the hero's
/// time in: there the clamped camera puts the hero under the joystick or
/// the buttons.
inline constexpr float kEdgeBandPoints = 150.0f;

/// What happened in one battle, for the state dump and the run summary:
/// nothing of the game reads it back. Counted where each event is decided.
struct BattleStats {
  /// Enemies killed (kinds 1 to 15) or collected (kind 16), at [kind − 1].
  std::array<std::int32_t, 16> killsByKind{};
  /// Coins credited by arriving coin drops.
  std::int64_t coinsEarned = 0;
  /// Skills started.
  std::int32_t skillsUsed = 0;
  /// Blood taken by accepted normal attacks.
  std::int64_t bloodSpent = 0;
  /// Enemy strikes that landed on the hero.
  std::int32_t strikesTaken = 0;
  /// Kind-16 creatures collected by touch.
  std::int32_t npc16Collected = 0;
  /// Blood refills bought on the blood-shortage panel.
  std::int32_t refillsBought = 0;
  /// Presses of the attack button that started a normal attack; the n-th
  /// such attack is number n.
  std::int32_t attacksAccepted = 0;
  /// Of those, the attacks whose hit landed on at least one enemy (for hero
  /// 2: any test of its bullet along the flight).
  std::int32_t attacksLanded = 0;
  /// Spawn ticks (every 0.2 s) run, and those at which the hero stood
  /// within kEdgeBandPoints of an edge of the field.
  std::int32_t ticks = 0;
  std::int32_t ticksNearEdge = 0;
  /// The number of the latest attack counted in attacksLanded: a bullet that
  /// hits again, or after a later bullet has hit, is not counted twice.
  std::int32_t lastLandedAttack = 0;
};

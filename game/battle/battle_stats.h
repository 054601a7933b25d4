#pragma once

#include <array>
#include <cstdint>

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
};

#pragma once

#include <cstdint>

/// What an enemy kind starts with. Blood is both its blood and its maximum.
struct EnemyKindValues {
  std::int32_t blood = 0;
  std::int32_t coinValue = 0;
  float bodyHeight = 0.0f;  ///< points
  std::int32_t attack = 0;  ///< blood a strike takes from the hero (kinds 2 and 12)
};

/// The values of enemy `kind` 1 … 16; all zero for any other kind.
EnemyKindValues enemyKindValues(int kind);

/// Whether enemy `kind` strikes back after a recoil (kinds 2 and 12).
constexpr bool enemyStrikesBack(int kind) {
  return kind == 2 || kind == 12;
}

/// Seconds from the start of a strike to its hit test: 1.1 (kind 2), 1.3 (kind 12).
constexpr float enemyStrikeTestDelaySeconds(int kind) {
  return kind == 12 ? 1.3f : 1.1f;
}

/*
 * Looks up an enemy's starting values in a constant table indexed by kind minus one, so the order
 * of the rows matters.
 */
#include "game/actors/enemy_kinds.h"

#include <array>

namespace {

constexpr std::array<EnemyKindValues, 16> kKinds{{
    {300, 4, 225.0f, 0},       // 1
    {3200, 120, 430.0f, 400},  // 2
    {100, 1, 250.0f, 0},       // 3
    {150, 2, 160.0f, 0},       // 4
    {600, 10, 230.0f, 0},      // 5
    {1000, 20, 250.0f, 0},     // 6
    {1200, 30, 260.0f, 0},     // 7
    {1800, 50, 320.0f, 0},     // 8
    {1500, 40, 320.0f, 0},     // 9
    {400, 7, 220.0f, 0},       // 10
    {2000, 60, 260.0f, 0},     // 11
    {2400, 80, 330.0f, 200},   // 12
    {2800, 100, 300.0f, 0},    // 13
    {3600, 150, 330.0f, 0},    // 14
    {5000, 200, 450.0f, 0},    // 15
    {1, 10, 250.0f, 0},        // 16: collected on contact, never damaged
}};

}  // namespace

EnemyKindValues enemyKindValues(int kind) {
  // Kinds below 1 or above 16 stop here, before the subtraction could index outside the table;
  // such a GEnemy starts with zero blood.
  if (kind < 1 || kind > static_cast<int>(kKinds.size())) return {};
  return kKinds[static_cast<std::size_t>(kind - 1)];
}

#pragma once

#include <cstdint>

#include "engine/base/vec2.h"

class GEnemy;
class Hero;
struct PolygonPoints;

// The rules of the hero's hits as plain functions of the actors' state: the
// battle scene resolves its hits with them, and the automatic player asks
// them what a press would do, so that the two cannot drift apart.

/// Hero 2's bullet flies this far along the hero's facing in kBulletSeconds,
/// and every bullet in flight is tested each kBulletTestSeconds.
inline constexpr float kBulletReachPoints = 300.0f;
inline constexpr float kBulletSeconds = 0.5f;
inline constexpr float kBulletTestSeconds = 0.1f;

/// The combo step a normal attack started now uses, for a hero of
/// `heroKind` whose last attack used `attackIndex` and ended
/// `msSinceLastAttackEnd` milliseconds ago: heroes 1 and 2 go on to the next
/// step (5 wraps to 1) within 1 to kComboWindowMilliseconds ms and start again
/// at 1 otherwise; hero 3 keeps its step.
int nextComboStep(int heroKind, int attackIndex, std::int64_t msSinceLastAttackEnd);

/// Whether a hit tested at `point` (on the map) looks at `enemy` at all:
/// not when it has no blood left, stands farther than kHitReachPoints away,
/// strikes or recoils; a skill also passes over the dying.
bool hitConsiders(const GEnemy& enemy, engine::Vec2 point, bool skill);

/// Whether `attackOnMap` (an attack polygon already placed on the map)
/// overlaps `enemy`'s body where it stands.
bool hitLands(const PolygonPoints& attackOnMap, const GEnemy& enemy);

/// Hero 3's normal attack hits this long after its press; hero 1's at once.
inline constexpr float kHeroThreeHitDelaySeconds = 0.8f;

/// Whether `attackOnMap` overlaps `enemy`'s body were it standing at `at`.
bool hitLandsAt(const PolygonPoints& attackOnMap, const GEnemy& enemy, engine::Vec2 at);

/// Whether a normal attack that `hero` started now, at combo step
/// `comboStep`, would hit `enemy`: the attack polygon of that step tested
/// where the hero stands (heroes 1 and 3), or at each test along hero 2's
/// bullet flight, against the enemy where it will stand when that test
/// runs (GEnemy::positionAfter: hero 3's hit comes 0.8 s after the press,
/// the bullet's tests every 0.1 s of its flight). Changes nothing.
bool normalAttackWouldReach(const Hero& hero, const GEnemy& enemy, int comboStep);

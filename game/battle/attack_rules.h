#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/vec2.h"
#include "game/actors/actor_state.h"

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

/// normalAttackWouldReach with room for error: the hit must also land were
/// it `slackSeconds` late (the enemy walked on that much further), and the
/// enemy must not end its walking leg before then, where it turns by a
/// random angle no one can foresee. Changes nothing.
bool normalAttackSurelyReaches(const Hero& hero, const GEnemy& enemy, int comboStep,
                               float slackSeconds);

/// Hero 2's light bullets (its skill): bullet i appears kLightBulletFirstSeconds
/// + i × kLightBulletGapSeconds after the skill starts, falls onto its point in
/// kLightBulletFallSeconds and hits there when its glow of
/// kLightBulletGlowSeconds has played.
inline constexpr float kLightBulletFirstSeconds = 0.6f;
inline constexpr float kLightBulletGapSeconds = 0.3f;
inline constexpr float kLightBulletFallSeconds = 0.3f;
inline constexpr float kLightBulletGlowSeconds = 0.4f;

/// How long after hero 2's skill starts light bullet `index` (from 0) hits.
float lightBulletHitSeconds(int index);

/// Hero 3's spin tests its area every kSpinHitSeconds.
inline constexpr float kSpinHitSeconds = 0.3f;

/// Whether a skill hit around the hero standing at `heroAt` (hero 3's spin,
/// hero 1's blow), tested `afterSeconds` from now, would hit `enemy` where it
/// will stand then, judging its state as it is now. Changes nothing.
bool skillAreaWouldReach(const Hero& hero, const GEnemy& enemy, engine::Vec2 heroAt,
                         float afterSeconds);

/// How many hits hero 2's light bullets would make among `enemies` were its
/// skill started now where it stands: each bullet's skill area at its point
/// (`landingOffsets`, from the hero), against every enemy where it will stand
/// when that bullet hits, judging the states as they are now. Changes nothing.
int lightBulletsWouldHit(const Hero& hero, const std::vector<const GEnemy*>& enemies,
                         const std::vector<engine::Vec2>& landingOffsets);

/// An enemy's recoil after a hit it survives, as the hits meet it: it
/// recoils for kRecoilSeconds (hits pass over it meanwhile), is knocked back
/// kKnockBackPoints along −moveVec from kKnockBackStartSeconds on, and then
/// walks on that way, turned by a random angle, at kHitEnemyPointsPerSecond.
inline constexpr float kRecoilSeconds = 0.4f;
inline constexpr float kKnockBackStartSeconds = 0.2f;
inline constexpr float kKnockBackPoints = 100.0f;
inline constexpr float kHitEnemyPointsPerSecond = 150.0f;

/// Where `enemy`, recoiling for `recoilSeconds` so far, will stand `seconds`
/// from now: the rest of its knock-back, then its walk on, turned by
/// `turnDegrees` (its random turn; 0 leaves it out).
engine::Vec2 recoilingEnemyAt(const GEnemy& enemy, float recoilSeconds, float seconds,
                              float turnDegrees = 0.0f);

/// Hero 2's attack keeps the hero standing this long; the joystick steers it
/// again from the movement tick after that.
inline constexpr float kHeroTwoAttackSeconds = 0.4f;

/// Hero 2's bullet were it fired now, as the tests of its flight will meet
/// it: where it starts and which way it flies (the hero's position and
/// facing at the press), the combo step, when its first test comes after the
/// press (kBulletTestSeconds with no bullet in flight, whose tests keep
/// their rhythm; sooner within that rhythm), and from when on the hero faces
/// another way (the joystick steering it once the attack is over): a hit
/// knocks its enemy along the way the hero faces when it lands, not the
/// bullet's.
struct BulletShot {
  engine::Vec2 from;
  engine::Vec2 aim;
  DIR aimDir = UP;
  int comboStep = 1;
  float firstTestSeconds = kBulletTestSeconds;
  float turnAfterSeconds = 1.0f;
  engine::Vec2 turnedAim;
  DIR turnedDir = UP;
};

/// The first hit of a bullet on an enemy: how long after the press, and the
/// hero's facing then (the way the hit knocks the enemy).
struct BulletHit {
  float seconds = 0.0f;
  engine::Vec2 knockVec;
};

/// The hit `shot` would surely make on `enemy`, pressed `pressInSeconds`
/// from now: the first test of its flight that lands, where the enemy will
/// be then and were it where its walk's unforeseeable turns could take it,
/// with no test before it landing on any of these. A walking enemy is
/// foreseen along its leg, which must outlast the test by
/// kBulletTestSeconds; one recoiling (for `recoilSeconds` so far, < 0: not
/// seen starting) through the rest of its recoil and on at either end of
/// its random turn, and only tests after its recoil count. Nullopt when no
/// hit is sure. Changes nothing.
std::optional<BulletHit> bulletSurelyHits(const BulletShot& shot, const GEnemy& enemy,
                                          float pressInSeconds, float recoilSeconds);

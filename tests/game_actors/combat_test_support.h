#pragma once

#include <string>
#include <vector>

#include "actor_test_support.h"
#include "engine/base/vec2.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "tests/support/temp_folder.h"

namespace actors_test {

/// Collision data of simple squares around each reference point, so that a
/// test can tell by hand what overlaps: half-sides of 40 for every body but
/// kind 16's (280, so that its contact is decided by the 300-point distance
/// alone), 350 for every normal attack (the 300-point pre-test decides), 200
/// for every skill, 150 for the strikes of kinds 2 and 12; hero 2's light
/// bullets land at x −200, −100, 0, 100, 200 from the hero.
inline constexpr float kBodyHalf = 40.0f;
inline constexpr float kKind16BodyHalf = 280.0f;
inline constexpr float kNormalReachHalf = 350.0f;
inline constexpr float kSkillReachHalf = 200.0f;
inline constexpr float kStrikeReachHalf = 150.0f;
inline const std::vector<engine::Vec2> kBulletPoints{
    {-200, 0}, {-100, 0}, {0, 0}, {100, 0}, {200, 0}};

/// A battle of TestBattle with what combat needs besides: the collision data
/// above in an asset folder of its own, the frames of skills, bullets and
/// coins, and the hero's blood and mana bars. No map spawns: only the
/// enemies a test places are on the field. The HUD is not built (its
/// buttons are tried on the real game).
class CombatBattle {
 public:
  explicit CombatBattle(int heroKind = 1);
  ~CombatBattle();

  HelloWorld& world() const { return battle.world(); }
  Hero& hero() const { return *battle.world().hero; }
  engine::testing::EngineHarness& harness() { return battle.harness; }
  /// Runs whole frames for `seconds` of virtual time.
  void run(double seconds) { battle.harness.runSeconds(seconds); }

  /// An enemy of `kind` standing still at `position` (map coordinates),
  /// in the battle's list and counts as the spawner would have put it. Held
  /// by the caller too, so that it can be looked at after its removal.
  engine::RefPtr<GEnemy> placeEnemy(int kind, engine::Vec2 position);
  /// The integer stored under `key` now (−12345 when absent).
  static int storedInteger(const char* key);

  TempFolder assets;
  TestBattle battle{true, 0};
};

}  // namespace actors_test

#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/graphics/sprite.h"
#include "game/actors/g_base_sprite.h"

/// The player's fighter, of kind 1, 2 or 3. Its fighting values follow from
/// its kind and its grade (see setHero()). It walks 8 points per movement
/// step, and keeps the battle scene's hero bar group (`heroBarLayer`)
/// 125 points above itself.
class Hero : public GBaseSprite {
 public:
  /// A hero of `kind` (1 … 3) at grade 1, in WALK, facing UP, with `moveVec`
  /// (0, 1), showing its first stand frame at a uniform scale of 4/3.
  /// Never null for kinds 1 … 3.
  static engine::RefPtr<Hero> create(int kind);

  Hero() = default;
  ~Hero() override = default;

  /// Sets every value from `kind`, shows the kind's first stand frame and
  /// puts the hero in WALK facing UP. Always true. Also used by changeHero().
  bool initWithKind(int kind);

  /// Upgrade grade, 1 or more (persisted per kind under "grade<kind>").
  std::int32_t grade = 0;
  /// Points moved per movement step: 8.
  std::int32_t speed = 0;
  /// Blood taken from an enemy by one skill hit.
  std::int32_t skillAttack = 0;
  /// `skillAttack` gained per grade: 100.
  std::int32_t skillAttackGrowth = 0;
  /// `attack` gained per grade: 20 (kinds 1, 2) or 60 (kind 3).
  std::int32_t attackGrowth = 0;
  /// Coins to unlock this kind: 0, 2000, 5000.
  std::int32_t unlockPrice = 0;
  /// This kind may be played (after initialisation: kind 1 only).
  bool isUnlocked = false;
  /// Coins for the next grade.
  std::int32_t upgradePrice = 0;
  /// Live normal-attack bullets of kind 2 (held by reference).
  engine::RefVector<engine::Sprite> normalBulletVect;
  /// Skill bullets of kind 2 (held by reference).
  engine::RefVector<engine::Sprite> skillBulletVect;

  /// Recomputes `attack`, `skillAttack` and `upgradePrice` from `kind` and
  /// `grade`. A kind outside 1 … 3 changes nothing.
  void setHero();
  /// Turns this hero into `kind` in place: keeps `dir` and `moveVec`, reads
  /// the grade from the settings store key "grade<kind>" (0 when missing)
  /// and starts the new kind's stand animation.
  void changeHero(int kind);
  /// One movement step: restarts the walk animation when the state or the
  /// facing changed since it was last started (a kind-3 hero in SKILL keeps
  /// its skill animation), moves by `moveVec` × `speed` and places the hero
  /// bar group at the new position + (0, 125).
  void walk() override;
  /// Starts the normal attack of the current combo step: the attack
  /// animation, plus a 90-point lunge along `moveVec` in 0.2 s for kind 1
  /// (the bar group moves with it).
  void attackMove();
  /// The hero has been hit: its sound, INJURED, turns along `moveVec`, the
  /// hit animation, and 0.2 s later a 100-point knock-back against `moveVec`
  /// over 0.2 s (the bar group follows). Does not stop running actions.
  void injured();

  // Ranged and skill attacks (hero_ranged_attacks.cpp). Bullets are sprites
  // on the battle scene's tile map at z-order 1; their hits are resolved by
  // the battle scene (HelloWorld::single).

  /// Starts the skill of the kind (the battle scene has set SKILL and
  /// stopped the hero's actions): its sound; kind 1 the 17-frame skill
  /// animation; kind 2 the same and the light bullets falling around the
  /// hero; kind 3 a 0.7 s wind-up and a 4.0 s spin during which the hero
  /// walks and the area around it is hit every 0.3 s.
  void heroSkillAttack();
  /// Kind 2: fires one bullet from the hero's position, 300 points along
  /// `moveVec` in 0.5 s, showing the picture for `dir`.
  void hero2_addNormalBulletSprite();
  /// Kind 2, every 0.1 s while bullets fly: a normal hit at each bullet's
  /// position (a bullet goes on through what it hits). Unschedules itself
  /// once no bullet is left.
  void hero2_openNormalAttackDetection();
  /// Ends a normal bullet's flight: off the map and out of the list.
  void hero2_removeNormalBulletSprite(engine::Node* bullet);
  /// Kind 2's skill: one hidden light bullet 150 points above each point of
  /// the hero file's "bulletPoint" list, relative to `origin` (map coordinates).
  void hero2_addSkillBulletSprite(engine::Vec2 origin);
  /// Shows a light bullet.
  void hero2_setSkillBulletVisible(engine::Node* bullet);
  /// Takes a light bullet off the map (the list keeps it).
  void hero2_removeSkillBulletSprite(engine::Node* bullet);
  /// Empties `skillBulletVect`; bullets still falling finish on their own.
  void hero2_clearSkillBulletVect();
  /// Kind 3, after the wind-up: the movement tick and the 0.3 s area hit test.
  void hero3_openSkillAttackDetection();
  /// Kind 3, after the spin: the area test ends and the hero returns to idle.
  void hero3_closeSkillAttackDetection();
};

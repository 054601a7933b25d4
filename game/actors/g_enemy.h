#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/core/node.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/g_base_sprite.h"

/// An enemy of kind 1 … 16. It enters at a random point of the rectangle
/// 300 points outside the field, wanders in 300-point legs that each turn by
/// a random 20 … 49 degrees, carries a blood bar `bodyHeight` / 2 above its
/// position, recoils when hit and walks away (kinds 2 and 12 strike back
/// first), and plays its die animation when killed.
///
/// All random choices are `lrand48` draws, in the order the operations state.
/// The enemy reaches the battle scene through `HelloWorld::single` (its tile
/// map and visible size), which must be set before an enemy is created.
class GEnemy : public GBaseSprite {
 public:
  /// An enemy of `kind` (1 … 16) at its spawn point, with its first heading
  /// and its blood bar (already a child of the battle scene's tile map).
  /// The caller adds the enemy to the tile map and calls walk().
  static engine::RefPtr<GEnemy> create(int kind);

  GEnemy();
  ~GEnemy() override;

  /// Picture, values, spawn point, first heading and blood bar. Always true.
  bool initWithKind(int kind);

  /// Walking speed: a 300-point leg lasts 300 / speed seconds (integer
  /// division). 80 at creation, 120 from the first knock-back on.
  std::int32_t speed = 0;
  /// Coins credited when the enemy dies.
  std::int32_t coinValue = 0;
  /// Current blood.
  std::int32_t blood = 0;
  /// Blood at creation; the bar shows blood × 100 / maxBlood.
  std::int32_t maxBlood = 0;
  /// Height of the figure in points; the bar sits bodyHeight / 2 above.
  float bodyHeight = 0.0f;
  /// Heading of the current leg in degrees, −180 … 180; `moveVec` is its unit vector.
  float moveAngle = 0.0f;
  /// End point of the current leg, map coordinates.
  engine::Vec2 targetPos;
  /// The group holding the blood bar: a child of the tile map (not of the
  /// enemy). A walk leg's move carries it along; a knock-back moves it by a
  /// copy of the enemy's own.
  engine::RefPtr<engine::Node> bloodBarLayer;
  /// The bar's fill inside `bloodBarLayer`.
  engine::RefPtr<engine::ProgressTimer> bloodBar;

  /// A random spawn point on the sides of the rectangle (−300, −300) …
  /// (3180, 1920): draws side, then half, then offset from the side's middle.
  engine::Vec2 initEnemyPosition();
  /// One walk leg of 300 points along `moveVec` in 300 / speed s, then a
  /// random turn and the next leg, for ever; the bar rides along on the
  /// leg's move (it has no action of its own while the enemy walks).
  void walk() override;
  /// How long one walk leg of 300 points takes at `speed`, in seconds.
  float legSeconds() const;
  /// Where the enemy will stand `seconds` from now if nothing stops it: on
  /// along its leg towards `targetPos` while it walks (and at that end once
  /// there, its next turn being a draw still to come), where it stands in
  /// any other state. Changes nothing.
  engine::Vec2 positionAfter(float seconds) const;
  /// Turns `moveAngle` by a random 20 … 49 degrees to either side (wrapped
  /// into −180 … 180), sets `moveVec` and `dir` from it.
  void changeMoveVec();
  /// Builds `bloodBarLayer` and `bloodBar` and adds the group to the tile map.
  void addBloodBar();
  /// Points `moveVec` at `point` (map coordinates).
  void calculateVect(engine::Vec2 point);
  /// The reaction to a survived hit (the caller has stopped the enemy's and
  /// its bar's actions and set INJURED): recoil, then walk away (kinds 2 and
  /// 12 strike first).
  void injured();
  /// Faces along `moveVec`, plays the hit animation and, 0.2 s later, is
  /// knocked 100 points back against `moveVec` over 0.2 s (the bar too).
  /// Raises `speed` to 120 for good.
  void moveBack();
  /// End of a recoil: turns its back on the attacker (± 20 … 49 degrees),
  /// WALK, and walks on.
  void injuredChangeToWalk();
  /// Kinds 2 and 12: the strike after a recoil (sound, ATTACK, attack animation).
  void injuredChangeToAttack();
  /// Plays the die animation for `dir` at 0.15 s per frame, then drops the
  /// enemy's coins (createCoins with `coinValue`).
  void death();

  // The coin drop (g_enemy_coins.cpp). Everything it starts lives on the
  // battle scene's tile map and reaches the battle through
  // HelloWorld::single, so it keeps running after the enemy is gone.

  /// One silver coin per unit up to 9, else one gold coin per ten (the rest
  /// is credited but shows no coin); then dropCoins.
  void createCoins(int value);
  /// From the enemy's position: `count` coins of the animation `coinName`
  /// ("yinbi" or "jinbi") rise in a row 60 points apart, hover and fly to
  /// the HUD's coin counter; a label "x<value>" rises beside them. The first
  /// coin's arrival, 1.4 s after the drop, credits `value` (changeGoldNum).
  /// Nothing at all when `count` is 0 or less.
  void dropCoins(int count, const char* coinName, int value);
  /// Makes `node` visible: the step that reveals a waiting coin or label.
  static void hide(engine::Node* node);
  /// Stops the spin (action tag 400) of the coin `node`.
  static void stopAnimation(engine::Node* node);
  /// Stops `node`'s actions, removes its children and takes it off its
  /// parent. (The game's naming calls this removeChild; it is named so here
  /// because the scene graph's own removeChild already takes that name.)
  static void removeDroppedNode(engine::Node* node);
  /// Credits `value` coins and 4 mana per coin (mana stops at its maximum,
  /// where the skill button turns bright) to the battle's record, shows them
  /// on the HUD counter and the mana bar, and stores both at once. Nothing
  /// without a battle.
  static void changeGoldNum(int value);
};

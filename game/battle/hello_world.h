#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "game/battle/battle_stats.h"
#include "game/battle/hit_test_trace.h"
#include "game/progress/player.h"

namespace engine {
class Animation;
class Node;
class ProgressTimer;
class Scene;
class TMXTiledMap;
}  // namespace engine

class GEnemy;
class Hero;
class UIBarLayer;

/// The battle scene: the layer on which a battle is played, and the hub of
/// the game. It owns the progress record, the tile map on which every actor
/// stands, the hero, the lists of live enemies, the spawn tables, the
/// joystick, the normal-attack button, the hero's blood and mana bars and
/// the HUD. Actors and panels reach this shared state through
/// HelloWorld::single.
///
/// Children of the scene (tag, z-order): tile map (113, 0); HUD (none, 1);
/// joystick (111, 1); the menu of the attack button (none, 1; the button is
/// tag 112 inside it); panels at z-order 2: pause menu 130, map panel 132,
/// upgrade panel 133, coin shortage 134, blood shortage 135, help 136, coin
/// shop 137. Children of the tile map: its tile layer "1" (−10000), the hero
/// (tag 110), the hero's bar group, enemies and their bar groups (z-order
/// −y), hero 2's bullets (1), coins and their labels (10).
///
/// The members that refer to children hold a reference, so that a late
/// caller (a coin credit arriving while the scene is being torn down by a
/// map change) finds them alive even after the scene has dropped its
/// children. Main thread only.
class HelloWorld : public engine::Layer {
 public:
  /// A new scene holding one battle layer.
  static engine::RefPtr<engine::Scene> createScene();
  /// The battle layer; constructing it loads the progress record. Null when
  /// initialisation fails (the base layer, or a tile map that cannot be read).
  static engine::RefPtr<HelloWorld> create();

  HelloWorld();
  /// Clears HelloWorld::single when it points here. Saves nothing.
  ~HelloWorld() override;
  /// Schedules the spawn tick (0.2 s) and the movement tick (0.03 s), and dims
  /// the HUD's skill button unless mana is full.
  void onEnter() override;
  /// Sets HelloWorld::single and assembles the scene.
  bool init() override;

  /// The live battle scene, or null when none exists (set at the start of
  /// each battle scene's initialisation, cleared when that scene is
  /// destroyed). Non-owning.
  static HelloWorld* single;

  /// A new, uncached one-pass animation of the cached frames
  /// "<name>_<i>.png", i = 1 to n, 0.1 s each.
  static engine::RefPtr<engine::Animation> getAnimation(const char* name, int n);

  // Spawning and culling.
  /// The spawn tick, every 0.2 s; dt is the time since the previous call.
  void enemyUpdate(float dt);
  /// Creates one enemy of `kind`, puts it on the map and into its list, and
  /// starts it walking.
  void addEnemy(int kind);
  /// Takes `enemy` and its blood-bar group off the map (not out of the lists).
  void removeEnemy(GEnemy* enemy);

  // Movement and camera.
  /// The movement tick, every 0.03 s.
  void heroMoveUpdate();
  /// One step of joystick steering.
  void heroMove();
  /// setViewPointByHero(), then limitHeroBorder().
  void setView();
  /// Moves the tile map so that the view follows the hero.
  void setViewPointByHero();
  /// Pushes the hero back inside the field.
  void limitHeroBorder();

  // The hero's attacks.
  /// The normal-attack button's handler. Ignored while `canAttack` is false.
  /// With no blood left (0 or less) it pauses the game and opens the
  /// blood-shortage panel (tag 135; never a second one). Otherwise it takes
  /// `attackBloodCost` blood (stored at once, not clamped), steps the combo
  /// (kinds 1, 2), turns the movement tick off and `setView` on, and runs the
  /// kind's attack sequence: the button comes back 0.4 s (kinds 1, 2) or
  /// 1.5 s (kind 3) after the press.
  void heroNormalAttackCallback();
  /// Resolves a normal hit placed at `p` (map coordinates): the hero's
  /// attack polygon for its kind, facing and combo step against the body of
  /// every enemy within 300 points that is alive and neither striking nor
  /// recoiling. Hit enemies lose the hero's `attack` and recoil; killed ones
  /// fall 0.02 s apart, die, drop their coins and free their places at once.
  /// `attackNumber` (BattleStats::attacksAccepted when the attack started;
  /// 0 for none) is the attack the hit belongs to, for the statistics.
  void heroNormalAttackCollision(engine::Vec2 p, std::int32_t attackNumber = 0);
  /// Starts the skill (the HUD calls it only with mana exactly full): empties
  /// the mana, turns the movement tick off, and runs the skill of
  /// `currentHeroId`, interrupting whatever the hero was doing.
  void heroSkillAttackCallback();
  /// Resolves a skill hit at `p`: as a normal hit with the skill polygon and
  /// damage, also passing over dying enemies, and always knocking the enemy
  /// straight away from the hero.
  void skillAttackCollision(engine::Vec2 p);
  /// skillAttackCollision at the hero's position (hero 1's skill, and every
  /// 0.3 s of hero 3's spin).
  void hero1_skillAttackCollision();
  /// Stops the hero's actions and its spin's area test, sets IDLE and plays
  /// the stand animation, and accepts the attack button and the hero switch.
  void hero_changeToIdle();
  /// hero_changeToIdle(), then `setView` off and the movement tick on: the
  /// end of a normal attack and of an injury. A hero-3 skill started during
  /// the attack is left to run to its own end.
  void hero_normalAttackToIdle();
  /// hero_changeToIdle(), then the movement tick on: the end of the skills of
  /// heroes 1 and 2.
  void hero_skillAttackToIdle();
  /// The engine clock's time in milliseconds (virtual in tests and headless).
  std::int64_t getCurrentTime() const;
  /// `lastTime` = getCurrentTime().
  void getLastTime();

  // What happens to the hero.
  /// The strike of `enemy` (kind 2 or 12) tested against the hero: unless the
  /// hero is recoiling or in its skill, a hit takes the enemy's `attack` from
  /// the blood (stored, not clamped) and knocks the hero back for 0.6 s.
  void enemyAttackCollision(GEnemy* enemy);
  /// True when the bodies of `hero` and `enemy` overlap. Changes nothing.
  bool npc16Collision(Hero* hero, GEnemy* enemy);
  /// The kind-16 contact check, every 1.0 s while a kind-16 enemy lives: one
  /// outside the field is removed (no coins); one closer than 300 points whose
  /// body touches the hero's is collected (dies, drops its coins, goes 1.5 s
  /// later). Either way its place is freed at the end of the check.
  void npc16CollisionCallback();

  /// Visible size of the view (960 × 540 with the game's display set-up).
  engine::Size visibleSize;
  /// Visible origin of the view ((0, 0) with that set-up).
  engine::Vec2 origin;
  /// The HUD may switch heroes; cleared while an attack or skill runs.
  bool canSwitchHero = true;
  /// The map "map/map01.tmx"; parent of the hero, enemies, bars, bullets, coins.
  engine::RefPtr<engine::TMXTiledMap> tileMap;
  /// Holds the hero's blood and mana bars, 125 points above the hero.
  engine::RefPtr<engine::Node> heroBarLayer;
  /// The hero's mana bar.
  engine::RefPtr<engine::ProgressTimer> heroManaBar;
  /// The hero's blood bar.
  engine::RefPtr<engine::ProgressTimer> heroBloodBar;
  /// The progress record, loaded (and re-saved) by the constructor.
  Player player;
  /// Kind (1 to 3) of the hero in play.
  std::int32_t currentHeroId = 1;
  /// The live hero.
  engine::RefPtr<Hero> hero;
  /// The HUD.
  engine::RefPtr<UIBarLayer> uiBar;
  /// Every live enemy of kinds 1 to 15.
  engine::RefVector<GEnemy> enemyVect;
  /// Every live enemy of kind 16.
  engine::RefVector<GEnemy> npc16Vect;
  /// The normal-attack button is accepted.
  bool canAttack = true;
  /// The kind-16 contact check is scheduled.
  bool npc16Scheduled = false;
  /// Wall-clock milliseconds when the previous normal attack ended.
  std::int64_t lastTime = 0;
  /// Wall-clock milliseconds of the current normal-attack press.
  std::int64_t thisTime = 0;
  /// Per map (1 to 3) and kind (1 to 16): most enemies of that kind alive at once.
  std::int32_t enemyLimits[3][16];
  /// Per map and kind: seconds between two spawns.
  float enemySpawnIntervals[3][16];
  /// Per kind: enemies of that kind now alive.
  std::int32_t enemyCounts[16];
  /// Per kind: seconds until the next spawn may happen.
  float enemySpawnTimers[16];
  /// What happened in this battle so far (kills, coins, skills, ...).
  BattleStats stats;
  /// When set, told of every attack, skill and strike polygon test.
  HitTestObserver hitTestObserver;

 private:
  // Which attack a hit resolution is for: they differ in polygon, damage,
  // knock-back and whether dying enemies are passed over.
  enum class HitKind { normal, skill };
  // Whether anything was hit.
  bool resolveHit(HitKind kind, engine::Vec2 p);
  // A killed or collected enemy's death, then its removal 1.5 s later.
  void startDeath(GEnemy* enemy);
  // Stops the hero's bars where a move of their own (a copy of the hero's
  // lunge or knock-back) would carry them on alone, and puts them back
  // above the hero. For whatever stops the hero's actions halfway.
  void keepHeroBarsAboveHero();
  // Tells the observer, if any, of one attack polygon test.
  void reportHitTest(const engine::Vec2* polygonOnMap, bool hit) const;

  void addMap();
  void addHUD();
  void addHero();
  void addRocker();
  void addAttackButton();
  void addHeroBars();
  void addBackKeyListener();
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/graphics/sprite.h"
#include "game/actors/actor_state.h"

namespace engine {
class Animation;
}

/// The common base of every fighter on the field (the hero and the enemies):
/// a frame-animated sprite that carries its identity, facing, state, unit
/// movement vector and attack power, and starts its named animations.
///
/// Animations are named `spriteName` + "_" + action word (+ combo letter) +
/// facing variant ("hero1_zhan1", "npc7_pao3", "hero2_gongc4"); their frames
/// are "<animation>_<n>.png" for n = 1 … frame count, 0.1 s each, taken from
/// the sprite-frame cache. Stand, walk, hit and die animations are cached by
/// name (the first frame count built for a name stays); attacks are built
/// fresh each time.
///
/// Actors live as children of the battle scene's tile map, so positions are
/// map coordinates (points, y up); angles are degrees counter-clockwise from +x.
class GBaseSprite : public engine::Sprite {
 public:
  GBaseSprite() = default;
  ~GBaseSprite() override = default;

  /// Animation prefix: "hero1" … "hero3", "npc1" … "npc16".
  std::string spriteName;
  /// "hero" or "npc": selects the frame counts.
  std::string typeName;
  /// Hero kind 1 … 3 or enemy kind 1 … 16.
  std::int32_t kind = 0;
  /// Current facing.
  DIR dir = UP;
  /// Facing for which the walk animation was last started.
  DIR lastDir = UP;
  /// Unit direction of movement; also the direction of lunges, bullets and
  /// the reference of knock-backs.
  engine::Vec2 moveVec;
  /// State for which the animation now playing was started.
  STATE lastState = IDLE;
  /// Step 1 … 5 of the normal-attack combo (letter a … e of the attack animation).
  std::int32_t attackIndex = 0;
  /// Blood taken from the victim by one normal hit.
  std::int32_t attack = 0;

  virtual int getID() const { return id; }
  virtual void setID(int value) { id = value; }
  virtual STATE getState() const { return state; }
  /// Stores the state and does nothing else.
  virtual void setState(STATE value) { state = value; }
  /// Records `lastState` and `lastDir` and starts the looping walk animation
  /// for `dir`. Hero and GEnemy override it; the overrides call this one.
  virtual void walk();

  /// Starting values of the facing and state fields: `dir` UP, `state` IDLE,
  /// `lastState` WALK, `lastDir` UP_LEFT. Creates nothing.
  void setArmature();
  /// Starts the looping stand animation for `dir`, unless `state` and
  /// `lastState` are both IDLE (it is then already playing).
  void idle();
  /// Starts the normal-attack animation for `dir` and `attackIndex`, once.
  /// This is the operation the game's naming calls "attack()": it is named
  /// playAttack here because the data member `attack` (the damage) already
  /// takes that name. Defined for heroes 1 … 3 and enemy kinds 2 and 12.
  void playAttack();
  /// Starts the 6-frame hit animation for `dir`, once.
  void beInjured();
  /// Sets `dir` from an angle in degrees (lower bounds inclusive, upper
  /// bounds exclusive; anything of magnitude 157.5 or more is LEFT).
  void changeDir(float angle);

  /// Makes sure the shared animation cache holds an animation called `name`
  /// built of the frames "<name>_1.png" … "<name>_<frameCount>.png" at 0.1 s;
  /// a name already cached keeps the animation first built for it.
  static void getAnimate(const char* name, int frameCount);
  /// Builds a new, uncached animation of the same frames (0.1 s each, once).
  static engine::RefPtr<engine::Animation> getAttackAnimate(const char* name, int frameCount);

 protected:
  /// Plays the cached animation "<spriteName>_<action><variant of dir>" of
  /// `frameCount` frames: for ever when `loop`, else once. Sets the mirror
  /// scale first. Returns the name used.
  std::string playCachedAnimation(const char* action, int frameCount, bool loop);
  /// Sets the horizontal scale to −1 for a mirrored facing and +1 otherwise.
  void applyMirror();
  /// The knock-back of a hit: after 0.2 s, a move of 100 points against
  /// `moveVec` over 0.2 s, on this actor and, as a copy, on `follower` (the
  /// group carrying the actor's bars; may be null) so that it keeps its place.
  void runKnockBack(engine::Node* follower);

  /// Identifier, reached through getID / setID.
  std::int32_t id = 0;
  /// Current behaviour state, reached through getState / setState.
  STATE state = IDLE;
};

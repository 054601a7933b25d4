#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>

#include "engine/base/vec2.h"
#include "engine/core/key_code.h"
#include "game/battle/battle_constants.h"

namespace desktop {

/// The keyboard layout for playing without touch. Keys are SDL key codes
/// (what the key's cap shows in the active layout):
///
/// | keys | does |
/// |---|---|
/// | arrows, W A S D | walk: a touch (id 0) held on the joystick, 8 directions |
/// | J, Space | press the normal-attack button (the node tagged 112) |
/// | K | press the skill button (widget "Button_13") |
/// | P | press the pause button (widget "Button_12") |
/// | Escape | backs out (below) |
/// | Backspace, the system's Back (AC Back), Return | engine codes 7, 6 and 10 |
///
/// Escape backs out one step, as a desktop player expects: with a panel open
/// it presses that panel's close, cancel or resume button (the front-most
/// node tagged kBackOutButtonTag); in battle with none open it presses the
/// pause button; elsewhere (the title) it is the Back key (engine code 6),
/// which asks the host to leave.
///
/// Everything but the engine keys reaches the game as touches on its own
/// controls, so the keyboard adds no game logic of its own.

/// One of the four direction keys.
enum class StickDirection { Up, Down, Left, Right };

/// The direction of a direction key, or nullopt.
std::optional<StickDirection> stickDirectionForKey(SDL_Keycode key);

/// An on-screen button of the game, found by tag or by name in the running
/// scene at the moment its key goes down.
struct ButtonTarget {
  int tag = -1;            ///< a node tag, or -1 to look the name up instead
  std::string name;        ///< a node (widget) name
  bool frontMost = false;  ///< the tagged node drawn last, not first (a panel over another)
  bool operator==(const ButtonTarget&) const = default;
};

/// The battle's normal-attack button and the HUD's skill and pause buttons.
using ::kAttackButtonTag;
using ::kPauseButtonName;
using ::kSkillButtonName;

/// The tag the layouts give each panel's way out: its close, cancel or
/// resume button (the asset check holds every panel to one).
inline constexpr int kBackOutButtonTag = 150;

/// Whether `key` backs out (Escape).
bool isBackOutKey(SDL_Keycode key);

/// The button a key presses, or nullopt.
std::optional<ButtonTarget> buttonForKey(SDL_Keycode key);

/// The engine key a key is, or nullopt for keys the game does not hear.
std::optional<engine::KeyCode> engineKeyForKey(SDL_Keycode key);

/// Where the keyboard holds the joystick: the direction keys held now give a
/// touch on the battle scene's joystick, which is centred at kCentre with a
/// radius of 110. The touch goes down at the centre and sits kReach points
/// away from it towards the held direction; opposite keys cancel each other,
/// two neighbouring ones give a diagonal.
class KeyboardStick {
 public:
  /// The joystick's centre in design points.
  static constexpr engine::Vec2 kCentre = kRockerCentre;
  /// How far from the centre the held touch sits, in points (inside the
  /// joystick's radius, so the knob shows where it goes).
  static constexpr float kReach = 100.0f;

  /// Notes that `key` went down (`held`) or up; keys that are not direction
  /// keys are ignored. Two keys of one direction (Left and A) count once: the
  /// direction is held while either is.
  void setKey(SDL_Keycode key, bool held);
  /// Forgets every held key.
  void releaseAll();
  /// Where the stick's touch should be now, or nullopt when no direction is held.
  std::optional<engine::Vec2> target() const;

 private:
  bool isHeld(StickDirection direction) const;

  // Held state of the eight keys: arrows and WASD, two per direction.
  bool held_[8] = {};
};

}  // namespace desktop

#pragma once

#include <SDL_gamecontroller.h>

#include <optional>

#include "app/sdl/keyboard_layout.h"
#include "engine/base/vec2.h"

namespace desktop {

/// The gamepad layout (SDL's game controller names: A is the bottom face
/// button, whatever the pad prints on it):
///
/// | pad | does |
/// |---|---|
/// | left stick, d-pad | walk: a touch (id 0) held on the joystick at the stick's angle |
/// | A | press the normal-attack button (the node tagged 112) |
/// | X | press the skill button (widget "Button_13") |
/// | Start | press the pause button (widget "Button_12") |
/// | B | backs out as Escape does (keyboard_layout.h) |
///
/// Like the keys, the pad presses the game's own on-screen controls.

/// How far the stick must lean, as a fraction of its full travel, before it
/// steers: a resting stick drifts a little off its centre.
inline constexpr float kStickDeadZone = 0.25f;

/// The on-screen button a pad button presses, or nullopt.
std::optional<ButtonTarget> buttonForPadButton(SDL_GameControllerButton button);

/// Whether a pad button backs out as Escape does.
bool isBackPadButton(SDL_GameControllerButton button);

/// The direction a d-pad button holds, or nullopt.
std::optional<StickDirection> stickDirectionForPadButton(SDL_GameControllerButton button);

/// Where a leaning stick holds the joystick's touch: KeyboardStick::kReach
/// points from KeyboardStick::kCentre at the stick's own angle (SDL's axes
/// run from -32768 to 32767, y downwards). Nullopt inside the dead zone.
std::optional<engine::Vec2> padStickTarget(Sint16 x, Sint16 y);

}  // namespace desktop

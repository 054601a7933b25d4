/*
 * Maps controller buttons and stick positions to on-screen buttons, the Back key, walking
 * directions and joystick touch points. The functions keep no state, and nullopt means the input
 * maps to nothing.
 */
#include "app/sdl/gamepad_layout.h"

#include <cmath>

namespace desktop {

// A is addressed by tag with an empty name; X and Start by name with -1 in the tag's place.
std::optional<ButtonTarget> buttonForPadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return ButtonTarget{kAttackButtonTag, ""};
    case SDL_CONTROLLER_BUTTON_X:
      return ButtonTarget{-1, kSkillButtonName};
    case SDL_CONTROLLER_BUTTON_START:
      return ButtonTarget{-1, kPauseButtonName};
    default:
      return std::nullopt;
  }
}

bool isBackPadButton(SDL_GameControllerButton button) {
  return button == SDL_CONTROLLER_BUTTON_B;
}

std::optional<StickDirection> stickDirectionForPadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return StickDirection::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return StickDirection::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return StickDirection::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return StickDirection::Right;
    default:
      return std::nullopt;
  }
}

std::optional<engine::Vec2> padStickTarget(Sint16 x, Sint16 y) {
  // -32768 reaches a little further than 32767; both count as full travel.
  const float fx = std::max(-1.0f, static_cast<float>(x) / 32767.0f);
  const float fy = std::max(-1.0f, static_cast<float>(y) / 32767.0f);
  const float lean = std::hypot(fx, fy);
  // This also keeps a lean of 0 out of the division below. With y = 0, x = 8000 leans 0.244 and
  // gives nullopt, while x = 16384 leans 0.5 and gives the same point as full right, because
  // dividing by the lean keeps only the angle.
  if (lean < kStickDeadZone) return std::nullopt;
  // Screen y runs down on the pad, up in the design area.
  return KeyboardStick::kCentre + engine::Vec2(fx / lean, -fy / lean) * KeyboardStick::kReach;
}

}  // namespace desktop

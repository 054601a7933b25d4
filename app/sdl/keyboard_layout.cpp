/*
 * Maps SDL key codes to walking directions, on-screen buttons and engine keys, and turns the held
 * direction keys into a touch position. The lookups are stateless and answer nullopt or false for
 * keys they don't know. KeyboardStick keeps the held state, indexed by the same direction table
 * the lookup uses.
 */
#include "app/sdl/keyboard_layout.h"

#include <cmath>
#include <iterator>

namespace desktop {
namespace {

struct DirectionKey {
  SDL_Keycode key;
  StickDirection direction;
};

constexpr DirectionKey kDirectionKeys[] = {
    {SDLK_UP, StickDirection::Up},       {SDLK_w, StickDirection::Up},
    {SDLK_DOWN, StickDirection::Down},   {SDLK_s, StickDirection::Down},
    {SDLK_LEFT, StickDirection::Left},   {SDLK_a, StickDirection::Left},
    {SDLK_RIGHT, StickDirection::Right}, {SDLK_d, StickDirection::Right},
};
// KeyboardStick::held_ has one slot per table entry, matched by index, so a ninth entry would run
// past its end.
static_assert(std::size(kDirectionKeys) == 8);

}  // namespace

std::optional<StickDirection> stickDirectionForKey(SDL_Keycode key) {
  for (const DirectionKey& entry : kDirectionKeys) {
    if (entry.key == key) return entry.direction;
  }
  return std::nullopt;
}

std::optional<ButtonTarget> buttonForKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_j:
    case SDLK_SPACE:
      return ButtonTarget{kAttackButtonTag, ""};
    case SDLK_k:
      // The tag of -1 makes the lookup go by name.
      return ButtonTarget{-1, kSkillButtonName};
    case SDLK_p:
      return ButtonTarget{-1, kPauseButtonName};
    default:
      return std::nullopt;
  }
}

bool isBackOutKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE;
}

std::optional<engine::KeyCode> engineKeyForKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_AC_BACK:
      return engine::KeyCode::Back;
    case SDLK_BACKSPACE:
      return engine::KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return engine::KeyCode::Enter;
    default:
      return std::nullopt;
  }
}

// Each key has its own slot, so letting go of Left while A is down keeps the direction held.
void KeyboardStick::setKey(SDL_Keycode key, bool held) {
  for (std::size_t i = 0; i < std::size(kDirectionKeys); ++i) {
    if (kDirectionKeys[i].key == key) held_[i] = held;
  }
}

void KeyboardStick::releaseAll() {
  for (bool& held : held_) held = false;
}

bool KeyboardStick::isHeld(StickDirection direction) const {
  for (std::size_t i = 0; i < std::size(kDirectionKeys); ++i) {
    if (kDirectionKeys[i].direction == direction && held_[i]) return true;
  }
  return false;
}

std::optional<engine::Vec2> KeyboardStick::target() const {
  const int dx = int{isHeld(StickDirection::Right)} - int{isHeld(StickDirection::Left)};
  const int dy = int{isHeld(StickDirection::Up)} - int{isHeld(StickDirection::Down)};
  // Opposite keys also end here: Left with Right gives 0, and a zero vector has no direction to
  // normalise.
  if (dx == 0 && dy == 0) return std::nullopt;
  // Normalising keeps diagonals at the same reach as straight directions: Up with Right gives (1,
  // 1), then about (0.707, 0.707), so the touch sits some 70.7 points right of and above the
  // centre.
  const engine::Vec2 direction =
      engine::Vec2(static_cast<float>(dx), static_cast<float>(dy)).getNormalized();
  return kCentre + direction * kReach;
}

}  // namespace desktop

#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/sdl/input_command.h"
#include "app/sdl/keyboard_layout.h"
#include "app/sdl/touch_id_table.h"
#include "engine/base/vec2.h"

namespace engine {
class Node;
class RenderView;
}  // namespace engine

namespace desktop {

/// Turns SDL's input events into the game's touches and keys.
///
/// - The left mouse button is a touch while it is down; other buttons are
///   ignored, and so are the mouse events SDL makes up from fingers.
/// - Each finger is a touch of its own.
/// - The keyboard plays as keyboard_layout.h describes: the direction keys
///   hold touch 0 on the joystick; J, Space, K and P press buttons found in
///   the running scene with a touch of id kTapTouchId or above (ids the
///   joystick ignores, so walking and attacking combine), down while the key
///   is down; Escape backs out (keyboard_layout.h): it presses the
///   front-most panel's way out or the pause button the same way, and is
///   the Back key where there is neither; the system's Back, Backspace and
///   Return are engine keys.
/// - A game controller plays as gamepad_layout.h describes: the left stick
///   (or the d-pad) holds the joystick's touch at the stick's angle, A, X and
///   Start press buttons as J, K and P do, B backs out as Escape does. The stick
///   steers while it leans past its dead zone, else the d-pad, else the
///   direction keys. A pad that is unplugged lets go of everything it held.
/// - The window's close button (SDL_QUIT, or a close request of the window)
///   is the Back key pressed and released, so the game decides whether to
///   leave, as with the phone's Back key.
///
/// - What the system takes away is cancelled, not lifted: the app going to
///   the background, a second press of the mouse or a finger whose release
///   never came (cancelAll() for focus loss and hiding, called by the session).
///
/// Touch identifiers come from one TouchIdTable, so no two sources share one.
/// Locations are window points converted by the render view, whose frame
/// size must be the window's size in the same (window) coordinates.
class SdlInput {
 public:
  /// The touch id a key's button press prefers.
  static constexpr int kTapTouchId = 5;
  /// Gives the root of the running scene to search buttons in (may return null).
  using SceneRoot = std::function<engine::Node*()>;

  explicit SdlInput(SceneRoot sceneRoot) : sceneRoot_(std::move(sceneRoot)) {}

  /// The commands that `event` makes, in order (often none).
  InputCommands translate(const SDL_Event& event, const engine::RenderView& view);
  /// Cancels every touch that is down (the window lost focus or went out of
  /// sight, the input went elsewhere): a cancel for each, which the game
  /// ends as a lift but no button takes as a tap.
  InputCommands cancelAll();

 private:
  struct KeyTap {
    int id = 0;
    engine::Vec2 location;
  };

  void mouseButton(const SDL_MouseButtonEvent& event, const engine::RenderView& view,
                   InputCommands& out);
  void mouseMotion(const SDL_MouseMotionEvent& event, const engine::RenderView& view,
                   InputCommands& out);
  void finger(const SDL_TouchFingerEvent& event, const engine::RenderView& view,
              InputCommands& out);
  void key(const SDL_KeyboardEvent& event, InputCommands& out);
  void padAxis(const SDL_ControllerAxisEvent& event, InputCommands& out);
  void padButton(const SDL_ControllerButtonEvent& event, InputCommands& out);
  void padRemoved(InputCommands& out);
  std::optional<engine::Vec2> stickTarget() const;
  void updateStick(InputCommands& out);
  void backOut(SDL_Keycode key, bool down, InputCommands& out);
  void pressButton(SDL_Keycode key, const ButtonTarget& target, InputCommands& out);
  void releaseButton(SDL_Keycode key, InputCommands& out);

  SceneRoot sceneRoot_;
  TouchIdTable ids_;
  KeyboardStick stick_;
  // The pad's left stick and d-pad; the d-pad held as the arrow keys would be.
  Sint16 padX_ = 0;
  Sint16 padY_ = 0;
  KeyboardStick padDpad_;
  // Escape and the pad's B while they hold the Back key down (no button to press).
  std::set<SDL_Keycode> backKeysDown_;
  std::optional<engine::Vec2> stickAt_;  // where the stick's touch is, while it is down
  std::map<SDL_Keycode, KeyTap> taps_;
  // Last locations, for the cancels that cancelAll() makes up.
  engine::Vec2 mouseAt_;
  std::map<std::int64_t, engine::Vec2> fingersAt_;
};

}  // namespace desktop

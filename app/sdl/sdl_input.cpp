/*
 * Turns SDL events into touch and key commands for the game. translate() picks a handler by event
 * type, and the handlers append to one list in the order the game must see. A touch takes an id
 * from `ids_` when it begins and gives it back when it ends; its last place is kept beside it,
 * since a cancel or a key's release has no position of its own. Keys and pad buttons become
 * touches too: directions go through updateStick(), buttons through pressButton() and
 * releaseButton(). cancelAll() cancels the touches held by all of these at once.
 */
#include "app/sdl/sdl_input.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include "app/sdl/gamepad_layout.h"
#include "app/sdl/node_finder.h"
#include "engine/core/node.h"
#include "engine/core/render_view.h"

namespace desktop {
namespace {

using Code = engine::EventTouch::EventCode;

void addTouch(InputCommands& out, Code code, int id, engine::Vec2 location) {
  out.push_back(TouchInput{code, engine::TouchPoint{id, location}});
}

engine::Vec2 mouseInDesign(int x, int y, const engine::RenderView& view) {
  return view.convertWindowToDesign(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

}  // namespace

InputCommands SdlInput::translate(const SDL_Event& event, const engine::RenderView& view) {
  InputCommands out;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, view, out);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion, view, out);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(event.tfinger, view, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key, out);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // The system takes over (a phone's home gesture): what was down is cancelled.
      return cancelAll();
    case SDL_CONTROLLERAXISMOTION:
      padAxis(event.caxis, out);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(event.cbutton, out);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(out);
      break;
    case SDL_QUIT:
      // A quit request has no second event for the release, so both halves of the key press go out
      // together.
      out.push_back(KeyInput{engine::KeyCode::Back, true});
      out.push_back(KeyInput{engine::KeyCode::Back, false});
      break;
    default:
      break;
  }
  return out;
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& event, const engine::RenderView& view,
                           InputCommands& out) {
  // Fingers arrive as finger events already; SDL's mouse copies of them
  // would make every tap a second touch.
  if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
  const engine::Vec2 location = mouseInDesign(event.x, event.y, view);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // The up of the last press never came (it happened outside the window):
    // the old touch is cancelled, not lifted, so no button takes it as a tap.
    if (const auto old = ids_.find(TouchSource::Mouse)) {
      // `mouseAt_` is still the old touch's last place here; it takes the new location at the end.
      addTouch(out, Code::Cancelled, *old, mouseAt_);
    }
    if (const auto id = ids_.begin(TouchSource::Mouse)) addTouch(out, Code::Began, *id, location);
  } else if (const auto id = ids_.end(TouchSource::Mouse)) {
    addTouch(out, Code::Ended, *id, location);
  }
  mouseAt_ = location;
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& event, const engine::RenderView& view,
                           InputCommands& out) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  const auto id = ids_.find(TouchSource::Mouse);
  if (!id) return;
  mouseAt_ = mouseInDesign(event.x, event.y, view);
  addTouch(out, Code::Moved, *id, mouseAt_);
}

void SdlInput::finger(const SDL_TouchFingerEvent& event, const engine::RenderView& view,
                      InputCommands& out) {
  // Finger positions are fractions of the window.
  const engine::Size frame = view.getFrameSize();
  // With a frame of 1280 by 720, a finger at (0.5, 0.25) is at window point (640, 180) before the
  // conversion.
  const engine::Vec2 location =
      view.convertWindowToDesign(engine::Vec2(event.x * frame.width, event.y * frame.height));
  const std::int64_t finger = event.fingerId;
  if (event.type == SDL_FINGERDOWN) {
    if (const auto old = ids_.find(TouchSource::Finger, finger)) {
      addTouch(out, Code::Cancelled, *old, fingersAt_[finger]);
    }
    if (const auto id = ids_.begin(TouchSource::Finger, finger)) {
      addTouch(out, Code::Began, *id, location);
      fingersAt_[finger] = location;
    }
  } else if (event.type == SDL_FINGERMOTION) {
    if (const auto id = ids_.find(TouchSource::Finger, finger)) {
      addTouch(out, Code::Moved, *id, location);
      fingersAt_[finger] = location;
    }
  } else if (const auto id = ids_.end(TouchSource::Finger, finger)) {
    addTouch(out, Code::Ended, *id, location);
    fingersAt_.erase(finger);
  }
}

void SdlInput::key(const SDL_KeyboardEvent& event, InputCommands& out) {
  // A held key repeats its key-down; the game hears one press and one release.
  if (event.repeat != 0) return;
  const bool down = event.type == SDL_KEYDOWN;
  const SDL_Keycode sym = event.keysym.sym;
  // The first table that knows the key takes it: directions, then the way out, then buttons, then
  // plain engine keys. A key found in none does nothing.
  if (stickDirectionForKey(sym)) {
    stick_.setKey(sym, down);
    updateStick(out);
  } else if (isBackOutKey(sym)) {
    backOut(sym, down, out);
  } else if (const auto button = buttonForKey(sym)) {
    if (down) {
      pressButton(sym, *button, out);
    } else {
      releaseButton(sym, out);
    }
  } else if (const auto code = engineKeyForKey(sym)) {
    out.push_back(KeyInput{*code, down});
  }
}

namespace {

// Pad buttons share the key taps' table under key codes that no key has.
SDL_Keycode padButtonKey(Uint8 button) {
  // Button 0 becomes -1 and button 3 becomes -4; the lowest a Uint8 can give is -256.
  return -1 - static_cast<SDL_Keycode>(button);
}

}  // namespace

void SdlInput::padAxis(const SDL_ControllerAxisEvent& event, InputCommands& out) {
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    padX_ = event.value;
  } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    padY_ = event.value;
  } else {
    return;
  }
  updateStick(out);
}

void SdlInput::padButton(const SDL_ControllerButtonEvent& event, InputCommands& out) {
  const auto button = static_cast<SDL_GameControllerButton>(event.button);
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  if (const auto direction = stickDirectionForPadButton(button)) {
    // Indexed by the direction's value, so the order here must be that of the direction enum.
    static constexpr SDL_Keycode kArrowOf[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    // The d-pad has a KeyboardStick of its own, so letting go of it leaves an arrow key held on
    // the keyboard in force.
    padDpad_.setKey(kArrowOf[static_cast<int>(*direction)], down);
    updateStick(out);
  } else if (const auto target = buttonForPadButton(button)) {
    if (down) {
      pressButton(padButtonKey(event.button), *target, out);
    } else {
      releaseButton(padButtonKey(event.button), out);
    }
  } else if (isBackPadButton(button)) {
    backOut(padButtonKey(event.button), down, out);
  }
}

void SdlInput::backOut(SDL_Keycode key, bool down, InputCommands& out) {
  if (!down) {
    // The release does not know what the press turned into, and the scene may have changed since,
    // so both are tried. A key holds a tap or the Back key, not both, and the step for the other
    // does nothing.
    releaseButton(key, out);
    if (backKeysDown_.erase(key) > 0) out.push_back(KeyInput{engine::KeyCode::Back, false});
    return;
  }
  // A second down with no release between changes nothing; otherwise it could lift the first tap
  // and press whatever is in front now.
  if (taps_.count(key) > 0 || backKeysDown_.count(key) > 0) return;
  // The front-most panel's way out, else the battle's pause button: each
  // pressed as a finger would, so the game does what that button does.
  engine::Node* root = sceneRoot_ ? sceneRoot_() : nullptr;
  // This only asks whether there is such a button: pressButton() searches again, and the `true` in
  // its target makes it use the same front-most search.
  if (root && findFrontMostVisibleNodeByTag(*root, kBackOutButtonTag)) {
    pressButton(key, ButtonTarget{kBackOutButtonTag, "", true}, out);
  } else if (root && findVisibleNodeByName(*root, kPauseButtonName)) {
    pressButton(key, ButtonTarget{-1, kPauseButtonName}, out);
  } else {
    backKeysDown_.insert(key);
    out.push_back(KeyInput{engine::KeyCode::Back, true});
  }
}

void SdlInput::padRemoved(InputCommands& out) {
  padX_ = 0;
  padY_ = 0;
  padDpad_.releaseAll();
  // With the pad's part cleared, a direction key still held takes over the touch; without one the
  // touch is lifted.
  updateStick(out);
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const SDL_Keycode key = padButtonKey(static_cast<Uint8>(button));
    releaseButton(key, out);
    if (backKeysDown_.erase(key) > 0) out.push_back(KeyInput{engine::KeyCode::Back, false});
  }
}

std::optional<engine::Vec2> SdlInput::stickTarget() const {
  if (auto lean = padStickTarget(padX_, padY_)) return lean;
  if (auto dpad = padDpad_.target()) return dpad;
  return stick_.target();
}

// Compares where the stick should be with where its touch is (`stickAt_`, empty while it is up)
// and sends the difference: down, moved or lifted. The same target again sends nothing, so it can
// be called after any change.
void SdlInput::updateStick(InputCommands& out) {
  const std::optional<engine::Vec2> target = stickTarget();
  if (!stickAt_ && target) {
    // The joystick listens to touch 0 only: while the mouse or a finger holds
    // 0 the keys cannot steer, and try again at their next change.
    if (ids_.begin(TouchSource::KeyboardStick, 0, 0) != 0) {
      // Gives back the id that came instead of 0. Getting no id also compares unequal to 0 and
      // ends up here; `stickAt_` stays empty either way.
      ids_.end(TouchSource::KeyboardStick);
      return;
    }
    // The touch goes down at the centre and is then dragged to the target, as a thumb would do it.
    addTouch(out, Code::Began, 0, KeyboardStick::kCentre);
    addTouch(out, Code::Moved, 0, *target);
    stickAt_ = target;
  } else if (stickAt_ && target && *target != *stickAt_) {
    addTouch(out, Code::Moved, 0, *target);
    stickAt_ = target;
  } else if (stickAt_ && !target) {
    ids_.end(TouchSource::KeyboardStick);
    addTouch(out, Code::Ended, 0, *stickAt_);
    stickAt_.reset();
  }
}

void SdlInput::pressButton(SDL_Keycode key, const ButtonTarget& target, InputCommands& out) {
  // A key holds one tap at most: writing over its entry in `taps_` would lose the first touch's id
  // and place, and its end would not be sent.
  releaseButton(key, out);
  engine::Node* root = sceneRoot_ ? sceneRoot_() : nullptr;
  if (!root) return;
  engine::Node* button = target.tag < 0     ? findVisibleNodeByName(*root, target.name)
                         : target.frontMost ? findFrontMostVisibleNodeByTag(*root, target.tag)
                                            : findVisibleNodeByTag(*root, target.tag);
  // With nothing to press no tap is stored, so the key's release sends nothing either.
  if (!button) return;
  const engine::Vec2 location = worldCentreOf(*button);
  const auto id = ids_.begin(TouchSource::KeyboardTap, key, kTapTouchId, 1);
  if (!id) return;
  addTouch(out, Code::Began, *id, location);
  // The release uses this point, even if the button has moved or the scene has changed by then.
  taps_[key] = KeyTap{*id, location};
}

void SdlInput::releaseButton(SDL_Keycode key, InputCommands& out) {
  const auto found = taps_.find(key);
  if (found == taps_.end()) return;
  ids_.end(TouchSource::KeyboardTap, key);
  addTouch(out, Code::Ended, found->second.id, found->second.location);
  taps_.erase(found);
}

InputCommands SdlInput::cancelAll() {
  InputCommands out;
  if (const auto id = ids_.end(TouchSource::Mouse)) addTouch(out, Code::Cancelled, *id, mouseAt_);
  for (const auto& [finger, location] : fingersAt_) {
    if (const auto id = ids_.end(TouchSource::Finger, finger)) {
      addTouch(out, Code::Cancelled, *id, location);
    }
  }
  fingersAt_.clear();
  // Done here and not through updateStick(), which would send Ended, a lift, instead of Cancelled.
  if (stickAt_) {
    ids_.end(TouchSource::KeyboardStick);
    addTouch(out, Code::Cancelled, 0, *stickAt_);
    stickAt_.reset();
  }
  stick_.releaseAll();
  // The stick keeps leaning after focus comes back, but the game must see it
  // let go now: the next axis event puts it down again.
  padX_ = 0;
  padY_ = 0;
  padDpad_.releaseAll();
  backKeysDown_.clear();
  for (const auto& [key, tap] : taps_) {
    ids_.end(TouchSource::KeyboardTap, key);
    addTouch(out, Code::Cancelled, tap.id, tap.location);
  }
  // A key's own release, if it still comes, finds no tap and so sends no second end for this
  // touch.
  taps_.clear();
  return out;
}

}  // namespace desktop

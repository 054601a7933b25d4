#pragma once

#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/key_code.h"
#include "engine/core/touch.h"

namespace desktop {

/// One phase of one touch, in design points (y up), as the director's input
/// queue takes it.
struct TouchInput {
  engine::EventTouch::EventCode code = engine::EventTouch::EventCode::Began;
  engine::TouchPoint point;
  bool operator==(const TouchInput& o) const {
    return code == o.code && point.id == o.point.id && point.location == o.point.location;
  }
};

/// A key going down (`pressed`) or up, in the engine's key codes.
struct KeyInput {
  engine::KeyCode code = engine::KeyCode::None;
  bool pressed = false;
  bool operator==(const KeyInput&) const = default;
};

/// What the desktop's devices (mouse, fingers, keyboard, the window's close
/// button) become for the game, in the order they happened.
using InputCommand = std::variant<TouchInput, KeyInput>;
using InputCommands = std::vector<InputCommand>;

}  // namespace desktop

#pragma once

#include "engine/core/key_code.h"

/// The keys that ask the host to leave when released: the device back key
/// (also escape on a desktop, engine code 6), backspace (7) and return (10).
constexpr bool isLeaveKey(engine::KeyCode code) {
  return code == engine::KeyCode::Back || code == engine::KeyCode::Backspace ||
         code == engine::KeyCode::Enter;
}

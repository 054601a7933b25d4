#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/key_code.h"

namespace engine {

/// Hears key presses and releases. Every active keyboard listener hears every
/// key, front-most first, unless one stops the event's propagation.
class EventListenerKeyboard : public EventListener {
 public:
  static RefPtr<EventListenerKeyboard> create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard);
  }

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine

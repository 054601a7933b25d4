#pragma once

#include <utility>
#include <vector>

#include "engine/core/key_code.h"

namespace engine {

class Node;
class Touch;

/// An input event being dispatched. Events live on the dispatcher's stack for
/// the duration of one dispatch; listeners get a non-owning pointer.
class Event {
 public:
  enum class Type { Touch, Keyboard };

  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  Type getType() const { return type_; }
  /// Stops the dispatch of this event: no listener after the current one hears it.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  /// The node of the listener being called now (null between calls).
  Node* getCurrentTarget() const { return currentTarget_; }
  /// Set by the dispatcher before each call.
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

/// A touch event: one phase for one or more touches.
class EventTouch : public Event {
 public:
  enum class EventCode { Began, Moved, Ended, Cancelled };

  EventTouch(EventCode code, std::vector<Touch*> touches)
      : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}

  EventCode getEventCode() const { return code_; }
  /// Every touch of this event, in the order the platform gave them.
  const std::vector<Touch*>& getTouches() const { return touches_; }

 private:
  EventCode code_;
  std::vector<Touch*> touches_;
};

/// A key going down or up.
class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode code, bool pressed)
      : Event(Type::Keyboard), code_(code), pressed_(pressed) {}

  KeyCode getKeyCode() const { return code_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode code_;
  bool pressed_;
};

}  // namespace engine

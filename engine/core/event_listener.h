#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/core/listener_order_version.h"

namespace engine {

class Node;

/// Base of the input listeners. A listener is registered with the event
/// dispatcher, tied to a node whose place in the scene graph gives its
/// priority (what draws in front hears first). It is active only while it
/// is enabled and its node is running (on the stage); it is removed when the
/// node is cleaned up or destroyed. The dispatcher holds a reference to each
/// registered listener.
class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };

  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  Type getType() const { return type_; }
  /// A disabled listener is skipped by every dispatch. Default: enabled.
  void setEnabled(bool enabled) {
    if (enabled != enabled_) listenerOrderChanged();
    enabled_ = enabled;
  }
  bool isEnabled() const { return enabled_; }
  /// The node the listener is tied to (null when not registered). Non-owning.
  Node* getAssociatedNode() const { return node_; }
  /// Whether the listener is registered with the dispatcher now.
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Type type) : type_(type) {}

 private:
  friend class EventDispatcher;

  Type type_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;
};

}  // namespace engine

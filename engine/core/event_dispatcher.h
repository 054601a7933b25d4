#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/key_code.h"
#include "engine/core/touch.h"

namespace engine {

class EventListenerTouchOneByOne;
class Node;

/// Delivers input to listeners, on the main thread (step 3 of the director's
/// frame, also while the game loop is paused). Owned by the director.
///
/// Priority follows the scene graph: listeners are called front-most first,
/// that is in the reverse of the drawing order of their nodes; listeners of
/// one node in the order they were added. Only active listeners hear
/// anything: enabled, with their node running. Visibility does not matter.
///
/// Touches (see EventListenerTouchOneByOne and EventListenerTouchAllAtOnce):
/// for each touch of an event, the one-by-one listeners are asked in
/// priority order (about a new touch: whether they claim it; about a known
/// one: only those that claimed it hear it). A touch claimed by a swallowing
/// listener reaches no listener behind it, and none of the all-at-once
/// listeners, for the rest of its life. The all-at-once listeners then hear,
/// in one list per event, the touches of the event that were not swallowed.
/// A touch that begins with an identifier already down first cancels the
/// old one; moves and ends of unknown identifiers are ignored.
///
/// Keys: every active keyboard listener hears every key, in priority order.
///
/// A callback may add or remove any listener, remove nodes (its own, its
/// parent) or stop the event's propagation. A listener added during a
/// dispatch first hears the next event; one removed is not called again. The
/// listener being called and its node are kept alive until it returns.
///
/// The order of each kind of listener is worked out once and kept until a
/// listener or a node on a listener's way to the root changes (see
/// listenerOrderVersion): a dispatch in a steady scene only reads it.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  /// Registers `listener` with the priority of `node` in the scene graph. The
  /// listener is active while `node` is running and is removed when `node`
  /// is cleaned up or destroyed. A listener can be registered once.
  void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
  template <class T>
  void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener,
                                              const RefPtr<T>& node) {
    addEventListenerWithSceneGraphPriority(std::move(listener), static_cast<Node*>(node.get()));
  }
  /// Unregisters `listener` (ignored when it is not registered).
  void removeEventListener(EventListener* listener);
  template <class T>
  void removeEventListener(const RefPtr<T>& listener) {
    removeEventListener(static_cast<EventListener*>(listener.get()));
  }
  /// Unregisters every listener tied to `node`.
  void removeEventListenersForTarget(const Node* node);
  void removeAllEventListeners();
  /// Number of registered listeners.
  std::size_t getListenerCount() const { return listeners_.size() - removed_; }

  /// Delivers one touch event: `code` for every touch in `points`.
  void dispatchTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
  /// Delivers a key press (`pressed`) or release.
  void dispatchKey(KeyCode code, bool pressed);
  /// Forgets every touch that is down, without telling anyone.
  void forgetTouches();
  /// Number of touches down now.
  std::size_t getActiveTouchCount() const { return touches_.size(); }

 private:
  struct ActiveTouch {
    RefPtr<Touch> touch;
    bool swallowed = false;  // claimed by a swallowing listener
  };
  struct Entry {
    RefPtr<EventListener> listener;
    bool removed = false;  // unregistered; erased once no dispatch runs
  };

  using Listeners = std::vector<RefPtr<EventListener>>;
  // The active listeners of `type` in the order they hear events: kept, and
  // shared with the dispatches under way while a newer order replaces it.
  std::shared_ptr<const Listeners> prioritized(EventListener::Type type);
  Listeners workOutOrder(EventListener::Type type) const;
  static bool isActive(const EventListener& listener);
  void deliverTouches(EventTouch::EventCode code, const std::vector<RefPtr<Touch>>& touches);
  bool deliverOneByOne(EventTouch::EventCode code, Touch* touch, EventTouch& event,
                       const Listeners& listeners);
  void releaseClaims(int id);
  void unregister(Entry& entry);
  void compact();

  std::vector<Entry> listeners_;  // registration order
  std::size_t removed_ = 0;
  int dispatching_ = 0;
  std::map<int, ActiveTouch> touches_;
  struct KeptOrder {
    std::uint64_t version = 0;
    std::shared_ptr<const Listeners> listeners;
  };
  std::array<KeptOrder, 3> orders_;  // by EventListener::Type
};

}  // namespace engine

/*
 * Delivers touches and keys to the listeners registered for scene nodes, those of the frontmost
 * node first. A dispatch asks prioritized() for the order of its listener type, then calls the
 * listeners that are still active. dispatchTouches() keeps one Touch per finger in touches_ from
 * its beginning to its end, and deliverTouches() offers each touch to the one-by-one listeners
 * before the rest go to the all-at-once ones. Callbacks may add or remove listeners or dispatch
 * again, so removal only marks entries while dispatching_ is above zero, and compact() erases them
 * afterwards.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/listener_order_version.h"
#include "engine/core/node.h"

namespace engine {

namespace {

using OrderMap = std::unordered_map<const Node*, std::size_t>;
using PathSet = std::unordered_set<const Node*>;

// Numbers the nodes of `order` in drawing order (children of negative z, the
// node, the other children), so that a higher number is drawn later, in front.
// Only the subtrees in `onPath` (the listeners' nodes and their ancestors)
// are entered: the rest of the scene (the actors of a full field, hundreds of
// them) holds no listener and cannot change the order among those that do.
void numberInDrawingOrder(const Node* node, OrderMap& order, const PathSet& onPath,
                          std::size_t& counter) {
  // Relies on the children being sorted by local z order: the first loop stops at the first child
  // that is not negative, and the second takes all that follow.
  const RefVector<Node>& children = node->getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    if (onPath.contains(children[i])) numberInDrawingOrder(children[i], order, onPath, counter);
  }
  // A node that is merely an ancestor of a listener's node has no entry in `order`; it is passed
  // through without a number.
  if (auto it = order.find(node); it != order.end()) it->second = ++counter;
  for (; i < children.size(); ++i) {
    if (onPath.contains(children[i])) numberInDrawingOrder(children[i], order, onPath, counter);
  }
}

// The callback of a one-by-one listener for a phase after the beginning.
const std::function<void(Touch*, Event*)>& oneByOneCallback(
    const EventListenerTouchOneByOne& listener, EventTouch::EventCode code) {
  // Began is not expected here, as deliverOneByOne() handles it itself; it would fall to the
  // cancelled callback.
  switch (code) {
    case EventTouch::EventCode::Moved:
      return listener.onTouchMoved;
    case EventTouch::EventCode::Ended:
      return listener.onTouchEnded;
    default:
      return listener.onTouchCancelled;
  }
}

const std::function<void(const std::vector<Touch*>&, Event*)>& allAtOnceCallback(
    const EventListenerTouchAllAtOnce& listener, EventTouch::EventCode code) {
  switch (code) {
    case EventTouch::EventCode::Began:
      return listener.onTouchesBegan;
    case EventTouch::EventCode::Moved:
      return listener.onTouchesMoved;
    case EventTouch::EventCode::Ended:
      return listener.onTouchesEnded;
    default:
      return listener.onTouchesCancelled;
  }
}

bool endsTouch(EventTouch::EventCode code) {
  return code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// The asserts vanish in release builds, so the same conditions are tested again and such a call
// does nothing. The node is held as a plain pointer, so its listeners have to be removed before it
// goes away. A listener added during a dispatch is not in the order that dispatch is walking, so
// it hears the next one at the earliest.
void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener,
                                                             Node* node) {
  assert(listener && node && "addEventListener: null listener or node");
  assert((!listener || !listener->registered_) && "addEventListener: already registered");
  if (!listener || !node || listener->registered_) return;
  listener->registered_ = true;
  listener->node_ = node;
  node->listenedTo_ = true;
  listenerOrderChanged();
  listeners_.push_back({std::move(listener), false});
}

// The entry stays in listeners_, only marked, so that a loop over the vector further up the call
// stack keeps its place; callers follow with compact(). Claims are cleared so that a listener
// registered again does not inherit touches from its earlier time.
void EventDispatcher::unregister(Entry& entry) {
  EventListener& listener = *entry.listener;
  listener.registered_ = false;
  listener.node_ = nullptr;
  if (listener.type_ == EventListener::Type::TouchOneByOne) {
    static_cast<EventListenerTouchOneByOne&>(listener).claimed_.clear();
  }
  entry.removed = true;
  ++removed_;
  listenerOrderChanged();
}

void EventDispatcher::compact() {
  // dispatching_ is a count, not a flag, because a callback can start another dispatch; the
  // entries go when the outermost one has ended.
  if (dispatching_ > 0 || removed_ == 0) return;
  std::erase_if(listeners_, [](const Entry& entry) { return entry.removed; });
  removed_ = 0;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  for (Entry& entry : listeners_) {
    if (!entry.removed && entry.listener.get() == listener) {
      unregister(entry);
      break;
    }
  }
  compact();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
  // Most nodes (a field's actors, all of them) never had a listener.
  if (!node || !node->listenedTo_) return;
  for (Entry& entry : listeners_) {
    if (!entry.removed && entry.listener->node_ == node) unregister(entry);
  }
  compact();
}

void EventDispatcher::removeAllEventListeners() {
  for (Entry& entry : listeners_) {
    if (!entry.removed) unregister(entry);
  }
  compact();
}

// Asked again right before each call, since an earlier callback of the same dispatch may have
// removed or disabled the listener or taken its node off the scene.
bool EventDispatcher::isActive(const EventListener& listener) {
  return listener.registered_ && listener.enabled_ && listener.node_ && listener.node_->isRunning();
}

// The order is worked out anew only when listenerOrderVersion has moved since it was kept. The
// caller receives a shared pointer, so if a callback changes the order and a nested dispatch
// replaces the kept one, the outer dispatch still walks its own list to the end.
std::shared_ptr<const EventDispatcher::Listeners> EventDispatcher::prioritized(
    EventListener::Type type) {
  KeptOrder& kept = orders_[static_cast<std::size_t>(type)];
  if (kept.listeners && kept.version == listenerOrderVersion) return kept.listeners;
  // Every registered listener's way to its root is marked, the inactive ones'
  // too: a node there that moves, enters or leaves can change the order.
  for (const Entry& entry : listeners_) {
    if (entry.removed) continue;
    // Up to the root each time: a marked node may have moved under new ones.
    for (const Node* node = entry.listener->node_; node; node = node->getParent()) {
      node->onListenerPath_ = true;
    }
  }
  kept.listeners = std::make_shared<const Listeners>(workOutOrder(type));
  kept.version = listenerOrderVersion;
  return kept.listeners;
}

// Gathers the active listeners of one type and sorts them from front to back. For a parent with
// one child at z -1 and one at z 0, the numbers are 1 for the first child, 2 for the parent and 3
// for the second child, so the child at z 0 hears first and the one at z -1 last.
EventDispatcher::Listeners EventDispatcher::workOutOrder(EventListener::Type type) const {
  Listeners result;
  for (const Entry& entry : listeners_) {
    if (!entry.removed && entry.listener->type_ == type && isActive(*entry.listener)) {
      result.push_back(entry.listener);
    }
  }
  // Nothing to sort, so the walk through the scene is spared.
  if (result.size() < 2) return result;

  OrderMap order;
  PathSet onPath;
  std::vector<const Node*> roots;
  for (const auto& listener : result) {
    // A node with several listeners is entered once; its path is already marked.
    if (!order.emplace(listener->node_, 0).second) continue;
    // Up to the root, or to an ancestor another listener's path has marked.
    const Node* node = listener->node_;
    for (; node->getParent() && onPath.insert(node).second; node = node->getParent()) {
    }
    // If the loop stopped at a marked node instead, that node still has a parent, and its root was
    // recorded with the earlier path.
    if (!node->getParent()) {
      onPath.insert(node);
      if (std::find(roots.begin(), roots.end(), node) == roots.end()) roots.push_back(node);
    }
  }
  std::size_t counter = 0;
  for (const Node* root : roots) numberInDrawingOrder(root, order, onPath, counter);
  // Stable: listeners of one node keep their registration order.
  std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
    return order.at(a->node_) > order.at(b->node_);
  });
  return result;
}

void EventDispatcher::releaseClaims(int id) {
  for (Entry& entry : listeners_) {
    if (entry.listener->type_ != EventListener::Type::TouchOneByOne) continue;
    std::erase(static_cast<EventListenerTouchOneByOne&>(*entry.listener).claimed_, id);
  }
}

// Turns the platform's points into Touch objects and delivers them as one event. If an id occurs
// twice in `points`, the first one counts. Began creates the touch; the other phases look it up
// and move it before delivery, so callbacks see the new location.
void EventDispatcher::dispatchTouches(EventTouch::EventCode code,
                                      const std::vector<TouchPoint>& points) {
  std::vector<RefPtr<Touch>> touches;
  for (const TouchPoint& point : points) {
    const bool repeated = std::any_of(touches.begin(), touches.end(),
                                      [&](const auto& t) { return t->getId() == point.id; });
    if (repeated) continue;
    if (code == EventTouch::EventCode::Began) {
      if (auto old = touches_.find(point.id); old != touches_.end()) {
        // The end of the old touch was lost; whoever holds it must let go.
        const RefPtr<Touch> stale = old->second.touch;
        deliverTouches(EventTouch::EventCode::Cancelled, {stale});
        // Erased by id, not through `old`, which may no longer be valid after the callbacks.
        touches_.erase(point.id);
      }
      // Claims are kept by id alone, so one left over from an earlier touch would pass to the new
      // touch that reuses the number.
      releaseClaims(point.id);
      auto touch = makeRef<Touch>(point.id, point.location);
      touches_[point.id] = ActiveTouch{touch, false};
      touches.push_back(std::move(touch));
    } else {
      const auto known = touches_.find(point.id);
      // The beginning was never seen or has been forgotten, so no listener can have claimed this
      // touch.
      if (known == touches_.end()) continue;
      known->second.touch->moveTo(point.location);
      touches.push_back(known->second.touch);
    }
  }
  if (touches.empty()) return;
  deliverTouches(code, touches);
  if (endsTouch(code)) {
    for (const auto& touch : touches) {
      const auto it = touches_.find(touch->getId());
      // A callback may have begun a new touch under the same id; comparing the objects keeps that
      // one in the map.
      if (it != touches_.end() && it->second.touch == touch) touches_.erase(it);
      releaseClaims(touch->getId());
    }
  }
}

// Runs one phase for all its touches. If touches 1 and 2 begin together and a swallowing listener
// claims 1, the all-at-once listeners receive only 2. The raw pointers in the event stay valid
// because the caller's references outlive this call.
void EventDispatcher::deliverTouches(EventTouch::EventCode code,
                                     const std::vector<RefPtr<Touch>>& touches) {
  ++dispatching_;
  const auto oneByOneKept = prioritized(EventListener::Type::TouchOneByOne);
  const auto allAtOnceKept = prioritized(EventListener::Type::TouchAllAtOnce);
  const Listeners& oneByOne = *oneByOneKept;
  const Listeners& allAtOnce = *allAtOnceKept;
  std::vector<Touch*> raw;
  for (const auto& touch : touches) raw.push_back(touch.get());
  EventTouch event(code, raw);

  bool stopped = false;
  std::vector<Touch*> unswallowed;
  for (Touch* touch : raw) {
    if (!stopped) stopped = deliverOneByOne(code, touch, event, oneByOne);
    const auto it = touches_.find(touch->getId());
    // The mark set at the beginning lasts as long as the touch, so its later phases are kept from
    // the all-at-once listeners too. It is looked up after the one-by-one round, which may just
    // have set it.
    const bool swallowed =
        it != touches_.end() && it->second.touch == touch && it->second.swallowed;
    if (!swallowed) unswallowed.push_back(touch);
  }

  if (!stopped && !unswallowed.empty()) {
    for (const auto& listener : allAtOnce) {
      if (!isActive(*listener)) continue;
      const auto& all = static_cast<const EventListenerTouchAllAtOnce&>(*listener);
      // Copied: the callback may replace itself, or drop its listener.
      const auto callback = allAtOnceCallback(all, code);
      if (!callback) continue;
      // The callback may remove the node from the scene and drop its last other reference; this
      // one keeps it alive until the call is over.
      const RefPtr<Node> keepAlive(listener->node_);
      event.setCurrentTarget(keepAlive.get());
      callback(unswallowed, &event);
      event.setCurrentTarget(nullptr);
      if (event.isStopped()) break;
    }
  }
  --dispatching_;
  compact();
}

// Returns true only when a callback stopped the whole event. Swallowing returns false: it ends the
// round for this touch, while the event's other touches are still offered to the listeners.
bool EventDispatcher::deliverOneByOne(EventTouch::EventCode code, Touch* touch, EventTouch& event,
                                      const Listeners& listeners) {
  const int id = touch->getId();
  for (const auto& listener : listeners) {
    auto& one = static_cast<EventListenerTouchOneByOne&>(*listener);
    if (!isActive(one)) continue;
    const RefPtr<Node> keepAlive(one.node_);
    bool swallowedNow = false;
    if (code == EventTouch::EventCode::Began) {
      const auto began = one.onTouchBegan;
      // Without onTouchBegan a listener cannot claim a touch, so it hears none of the later phases
      // either.
      if (!began) continue;
      event.setCurrentTarget(keepAlive.get());
      const bool claimed = began(touch, &event);
      // A listener removed by its own callback claims nothing.
      if (claimed && one.registered_) {
        one.claimed_.push_back(id);
        if (one.swallow_) {
          if (auto it = touches_.find(id); it != touches_.end() && it->second.touch == touch) {
            it->second.swallowed = true;
          }
          swallowedNow = true;
        }
      }
    } else {
      // Later phases go only to listeners that claimed the touch at its beginning, wherever it has
      // moved since.
      if (!one.hasClaimed(id)) continue;
      // Let go before the callback runs, so that the claim is gone even if the callback removes
      // the listener or dispatches again.
      if (endsTouch(code)) std::erase(one.claimed_, id);
      const auto callback = oneByOneCallback(one, code);
      event.setCurrentTarget(keepAlive.get());
      if (callback) callback(touch, &event);
    }
    event.setCurrentTarget(nullptr);
    // Checked before swallowing, so a listener that does both ends the event for the remaining
    // touches as well.
    if (event.isStopped()) return true;
    if (swallowedNow) return false;
  }
  return false;
}

// Keys are not claimed as touches are: a release goes to whichever listeners are active at that
// moment, whether or not they heard the press. A listener lacking the callback for this direction
// is passed over.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  ++dispatching_;
  const auto kept = prioritized(EventListener::Type::Keyboard);
  EventKeyboard event(code, pressed);
  for (const auto& listener : *kept) {
    if (!isActive(*listener)) continue;
    const auto& keyboard = static_cast<const EventListenerKeyboard&>(*listener);
    const auto callback = pressed ? keyboard.onKeyPressed : keyboard.onKeyReleased;
    if (!callback) continue;
    const RefPtr<Node> keepAlive(listener->node_);
    event.setCurrentTarget(keepAlive.get());
    callback(code, &event);
    event.setCurrentTarget(nullptr);
    if (event.isStopped()) break;
  }
  --dispatching_;
  compact();
}

// Drops the touches without telling listeners; no cancelled phase is delivered. Later moves or
// ends of those ids find no entry in touches_ and are ignored until the id begins again. Claims go
// with them, since they would otherwise refer to touches that no longer exist.
void EventDispatcher::forgetTouches() {
  touches_.clear();
  for (Entry& entry : listeners_) {
    if (entry.listener->type_ == EventListener::Type::TouchOneByOne) {
      static_cast<EventListenerTouchOneByOne&>(*entry.listener).claimed_.clear();
    }
  }
}

}  // namespace engine

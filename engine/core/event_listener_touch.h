#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"

namespace engine {

/// Hears touches one at a time and claims the ones it wants (buttons, menus).
///
/// onTouchBegan is asked about each new touch, front-most listener first;
/// returning true claims the touch: from then on this listener hears its
/// moves and its end (or cancel), and no listener that did not claim it does.
/// A listener that swallows touches (setSwallowTouches(true)) also hides a
/// touch it claims from every listener behind it, the all-at-once listeners
/// included, for the whole life of the touch. A claim without swallowing lets
/// the other listeners hear the touch as well. A listener that claims nothing
/// still gets asked about the next touch.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static RefPtr<EventListenerTouchOneByOne> create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne);
  }

  /// Asked when a touch begins; return true to claim it. Unset: claims nothing.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  /// A claimed touch moved.
  std::function<void(Touch*, Event*)> onTouchMoved;
  /// A claimed touch was lifted.
  std::function<void(Touch*, Event*)> onTouchEnded;
  /// A claimed touch was cancelled by the system.
  std::function<void(Touch*, Event*)> onTouchCancelled;

  /// Whether a claimed touch is hidden from the listeners behind this one.
  /// Default: false. The choice made when a touch is claimed holds for that
  /// touch until it ends.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }

  /// Whether this listener holds the claim of the touch with `id`.
  bool hasClaimed(int id) const {
    return std::find(claimed_.begin(), claimed_.end(), id) != claimed_.end();
  }

 private:
  friend class EventDispatcher;
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

  bool swallow_ = false;
  std::vector<int> claimed_;
};

/// Hears every touch that no one-by-one listener swallowed (the joystick),
/// as lists: each callback gets the touches of one event, with the
/// identifiers the platform gave them. It claims nothing.
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static RefPtr<EventListenerTouchAllAtOnce> create() {
    return RefPtr<EventListenerTouchAllAtOnce>(new EventListenerTouchAllAtOnce);
  }

  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

 private:
  EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

}  // namespace engine

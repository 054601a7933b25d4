#pragma once

#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

/// One finger on the screen, from the moment it goes down until it is lifted
/// or cancelled. Locations are in design points, y up. The event dispatcher
/// owns the touches; listeners receive non-owning pointers that stay valid
/// for the callback (keep a RefPtr to hold one longer).
class Touch : public Ref {
 public:
  /// A touch with identifier `id` that went down at `location`.
  Touch(int id, Vec2 location)
      : id_(id), start_(location), previous_(location), current_(location) {}

  /// The identifier the platform gave this finger (kept as given; the first
  /// finger down is usually 0).
  int getId() const { return id_; }
  /// Where the finger is now.
  Vec2 getLocation() const { return current_; }
  /// Where it was at the event before this one (the start, on the first event).
  Vec2 getPreviousLocation() const { return previous_; }
  /// Where it went down.
  Vec2 getStartLocation() const { return start_; }
  /// getLocation() − getPreviousLocation().
  Vec2 getDelta() const { return current_ - previous_; }

  /// Records a new location (the dispatcher does this for each move and end).
  void moveTo(Vec2 location) {
    previous_ = current_;
    current_ = location;
  }

 private:
  int id_;
  Vec2 start_;
  Vec2 previous_;
  Vec2 current_;
};

/// A touch identifier and a location in design points: the input the
/// platform hands to the director's queue.
struct TouchPoint {
  int id = 0;
  Vec2 location;
};

}  // namespace engine

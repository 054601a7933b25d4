#pragma once

#include <functional>

#include "engine/core/node.h"

namespace engine {

/// Something a Menu holds and the player can press: a node with a callback
/// that runs when a touch that began on it is lifted on it. Anchor (0.5, 0.5).
class MenuItem : public Node {
 public:
  /// The callback; its argument is the item itself.
  using Callback = std::function<void(Ref* sender)>;

  MenuItem();

  /// Replaces the callback.
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  /// Runs the callback (if enabled), keeping the item alive meanwhile.
  virtual void activate();
  /// A touch is held on the item.
  virtual void selected();
  /// The touch left the item or ended.
  virtual void unselected();
  bool isSelected() const { return selected_; }
  /// A disabled item takes no touches. Default enabled.
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  /// The item's rectangle (0, 0, content size) in its parent's frame.
  Rect rect() const { return getBoundingBox(); }
  /// Whether `worldPoint` lies inside the item.
  bool containsWorldPoint(const Vec2& worldPoint) const;

 private:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

}  // namespace engine

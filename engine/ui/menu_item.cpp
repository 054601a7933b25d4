#include "engine/ui/menu_item.h"

namespace engine {

MenuItem::MenuItem() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove the item, its menu or the whole scene's content.
  const RefPtr<MenuItem> keepAlive(this);
  const Callback callback = callback_;
  callback(this);
}

void MenuItem::selected() {
  selected_ = true;
}

void MenuItem::unselected() {
  selected_ = false;
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
  return Rect(Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine

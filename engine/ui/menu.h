#pragma once

#include <initializer_list>

#include "engine/core/event_listener_touch.h"
#include "engine/core/layer.h"
#include "engine/ui/menu_item.h"

namespace engine {

/// A layer of menu items that takes touches for them. It sits at (0, 0) and
/// its items are placed in its frame. A touch that begins on an enabled,
/// visible item (front-most first) is claimed and swallowed: the item shows
/// itself selected while the touch stays on it, the selection follows the
/// finger from item to item, and the item under the finger when it is lifted
/// runs its callback. A touch lifted off every item, or cancelled, runs
/// nothing. The menu and the item stay alive while the callback runs.
class Menu : public Layer {
 public:
  /// An empty menu.
  static RefPtr<Menu> create();
  /// A menu holding `items` (nulls are skipped).
  static RefPtr<Menu> create(std::initializer_list<RefPtr<MenuItem>> items);
  /// A menu holding `items`.
  static RefPtr<Menu> createWithArray(const RefVector<MenuItem>& items);
  /// A menu holding the given items: `Menu::create(a, b)`.
  template <class... Items>
  static RefPtr<Menu> create(RefPtr<Items>... items) {
    return create({RefPtr<MenuItem>(std::move(items))...});
  }

  bool init() override;
  void onEnter() override;
  void onExit() override;

  /// A disabled menu takes no touches. Default enabled.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  /// The item a held touch is on now, or null. Non-owning.
  MenuItem* getSelectedItem() const { return selectedItem_.get(); }

 private:
  MenuItem* itemAt(const Vec2& worldPoint) const;
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled();
  bool isVisibleOnScreen() const;

  RefPtr<EventListenerTouchOneByOne> listener_;
  RefPtr<MenuItem> selectedItem_;
  bool enabled_ = true;
  bool tracking_ = false;  // a touch is claimed
};

}  // namespace engine

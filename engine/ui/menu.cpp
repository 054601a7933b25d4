/*
 * Turns one touch at a time into the selection and activation of menu items. The listener built in
 * init forwards touches to the private handlers: touchBegan claims a touch that lands on a usable
 * item, touchMoved keeps the selection under the finger, and touchEnded runs the item left there.
 * tracking_ stays true for the whole claimed touch, while selectedItem_ can be null during it,
 * when the finger is off every item.
 */
#include "engine/ui/menu.h"

#include "engine/core/event_dispatcher.h"

namespace engine {

RefPtr<Menu> Menu::create() {
  return createInitialized<Menu>();
}

RefPtr<Menu> Menu::create(std::initializer_list<RefPtr<MenuItem>> items) {
  RefPtr<Menu> menu = create();
  if (!menu) return nullptr;
  for (const RefPtr<MenuItem>& item : items) {
    if (item) menu->addChild(item);
  }
  return menu;
}

RefPtr<Menu> Menu::createWithArray(const RefVector<MenuItem>& items) {
  RefPtr<Menu> menu = create();
  if (!menu) return nullptr;
  for (MenuItem* item : items) menu->addChild(RefPtr<MenuItem>(item));
  return menu;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  setPosition(Vec2::ZERO);
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // Registered only while the menu is on the stage (onEnter to onExit), so
  // the raw `this` is valid whenever the listener is called.
  listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
  listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
  listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
  return true;
}

void Menu::onEnter() {
  Layer::onEnter();
  if (!listener_->isRegistered()) {
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  }
}

void Menu::onExit() {
  getEventDispatcher()->removeEventListener(listener_.get());
  // Ends a touch still held when the menu leaves the stage. If tracking_ stayed true, touchBegan
  // would refuse every touch after the next onEnter.
  touchCancelled();
  Layer::onExit();
}

bool Menu::isVisibleOnScreen() const {
  // The ancestors count as well: a menu whose own flag is true is still off screen under a hidden
  // parent.
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
  const RefVector<Node>& children = getChildren();
  // Front-most first: the reverse of the drawing order.
  for (auto it = children.end(); it != children.begin();) {
    // The iterator steps back before it is read, so end() is never dereferenced and an empty menu
    // skips the loop. Children that are not menu items are passed over.
    auto* item = dynamic_cast<MenuItem*>(*--it);
    if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  // While one touch is tracked a second finger is refused, so it can't take over the selection.
  if (tracking_ || !enabled_ || !isVisibleOnScreen()) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  tracking_ = true;
  selectedItem_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch) {
  MenuItem* item = itemAt(touch->getLocation());
  // Covers null as well, so moving within one item or across empty space doesn't repeat the
  // selected and unselected calls.
  if (item == selectedItem_.get()) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = item;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
  // The item may have been dragged off or removed meanwhile; only the one
  // still under the finger, and still ours, runs.
  touchMoved(touch);
  // Tracking and selection are both cleared before the callback runs, so a callback that removes
  // the menu reaches onExit with no selection left to undo.
  tracking_ = false;
  const RefPtr<MenuItem> item = std::move(selectedItem_);
  if (!item) return;
  item->unselected();
  if (item->getParent() != this) return;
  // The callback may drop the last outside reference to the menu or the item; this reference and
  // `item` hold both until activate returns.
  const RefPtr<Menu> keepAlive(this);
  item->activate();
}

void Menu::touchCancelled() {
  tracking_ = false;
  // With nothing selected this does nothing, so onExit can call it whether or not a touch is held.
  if (const RefPtr<MenuItem> item = std::move(selectedItem_)) item->unselected();
}

}  // namespace engine

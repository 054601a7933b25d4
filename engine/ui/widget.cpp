#include "engine/ui/widget.h"

#include "engine/core/event_dispatcher.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"

namespace engine::ui {

RefPtr<Widget> Widget::create() {
  return createInitialized<Widget>();
}

Widget::Widget() : listener_(EventListenerTouchOneByOne::create()) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  listener_->setSwallowTouches(true);
  // The listener lives as long as the widget and is registered only while
  // the widget is on the stage, so the lambdas' raw `this` never dangles;
  // the dispatcher keeps the node alive while one of them runs.
  listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
  listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch, false); };
  listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchEnded(touch, true); };
}

void Widget::onEnter() {
  Node::onEnter();
  if (!listener_->isRegistered()) {
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  }
}

void Widget::onExit() {
  getEventDispatcher()->removeEventListener(listener_.get());
  setHighlighted(false);
  Node::onExit();
}

// The setters are out of line on purpose: callers often reach a widget
// through a cast lookup (findWidgetAs) that may give null, and an inlined
// store there trips the compiler's null-dereference warning in their code.
void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
}

void Widget::addTouchEventListener(ccWidgetTouchCallback callback) {
  callback_ = std::move(callback);
}

void Widget::setBright(bool bright) {
  if (bright_ == bright) return;
  bright_ = bright;
  onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  onLookChanged();
}

bool Widget::isVisibleOnScreen() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Vec2 local = convertToNodeSpace(worldPoint);
  return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::wouldTakeTouchAt(const Vec2& worldPoint) const {
  return touchEnabled_ && enabled_ && isRunning() && isVisibleOnScreen() && hitTest(worldPoint);
}

bool Widget::touchBegan(Touch* touch) {
  if (!wouldTakeTouchAt(touch->getLocation())) return false;
  setHighlighted(true);
  report(TouchEventType::BEGAN);
  return true;
}

void Widget::touchMoved(Touch* touch) {
  setHighlighted(hitTest(touch->getLocation()));
  report(TouchEventType::MOVED);
}

void Widget::touchEnded(Touch* touch, bool cancelled) {
  const bool inside = !cancelled && hitTest(touch->getLocation());
  setHighlighted(false);
  report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::report(TouchEventType kind) {
  if (!callback_) return;
  // Both copies matter: the handler may remove this widget (and drop the
  // last reference to it) or replace the handler while it runs.
  const RefPtr<Widget> keepAlive(this);
  const ccWidgetTouchCallback callback = callback_;
  callback(this, kind);
}

RefPtr<SpriteFrame> Widget::loadPicture(const std::string& name, TextureResType type) {
  if (name.empty()) return nullptr;
  if (type == TextureResType::PLIST) {
    return RefPtr<SpriteFrame>(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
  }
  return SpriteFrame::create(TextureCache::getInstance()->addImage(name));
}

}  // namespace engine::ui

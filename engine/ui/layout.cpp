#include "engine/ui/layout.h"

#include "engine/core/draw_list.h"
#include "engine/core/event_dispatcher.h"
#include "engine/graphics/frame_quad.h"

namespace engine::ui {
namespace {

// Whether some touch-enabled widget under `node` would take a touch at
// `worldPoint`. Hidden subtrees take nothing.
bool descendantTakes(const Node& node, const Vec2& worldPoint) {
  for (const Node* child : node.getChildren()) {
    if (!child->isVisible()) continue;
    const auto* widget = dynamic_cast<const Widget*>(child);
    if (widget && widget->wouldTakeTouchAt(worldPoint)) return true;
    if (descendantTakes(*child, worldPoint)) return true;
  }
  return false;
}

}  // namespace

RefPtr<Layout> Layout::create() {
  return createInitialized<Layout>();
}

Layout::Layout() : modalListener_(EventListenerTouchOneByOne::create()) {
  setAnchorPoint(Vec2::ZERO);
  modalListener_->setSwallowTouches(true);
  // Registered only while the panel is on the stage, so `this` is valid.
  modalListener_->onTouchBegan = [this](Touch* touch, Event*) { return modalTouchBegan(touch); };
}

void Layout::onEnter() {
  Widget::onEnter();
  if (!modalListener_->isRegistered()) {
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(modalListener_, this);
  }
}

void Layout::onExit() {
  getEventDispatcher()->removeEventListener(modalListener_.get());
  Widget::onExit();
}

bool Layout::modalTouchBegan(Touch* touch) {
  if (!modal_ || !isRunning() || !isVisibleOnScreen()) return false;
  // The dispatcher asks the panel before any child drawn behind it (negative
  // z-order), so the panel steps aside wherever one of its own widgets would
  // take the touch; the rest it claims and swallows.
  return !descendantTakes(*this, touch->getLocation());
}

void Layout::setBackGroundColor(const Color3B& color) {
  color_ = color;
  hasColor_ = true;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
  backGround_ = loadPicture(name, type);
}

void Layout::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  const Rect bounds(Vec2::ZERO, getContentSize());
  if (hasColor_ && colorOpacity_ > 0) {
    list.addQuad(nullptr, nodeToWorld, bounds, QuadUv{},
                 Color4B{color_.r, color_.g, color_.b, colorOpacity_});
  }
  if (backGround_) {
    if (const auto quad = frameQuad(*backGround_, bounds)) {
      list.addQuad(backGround_->getTexture(), nodeToWorld, quad->local, quad->uv, kWhite4B);
    }
  }
}

}  // namespace engine::ui

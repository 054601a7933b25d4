#include "engine/core/node.h"

#include <cassert>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/listener_order_version.h"
#include "engine/core/scheduler.h"

namespace engine {

namespace {

// Arrival numbers are global and only grow, so sorting by (z, arrival) is a
// total order and any sort gives the same, stable-looking result.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// The leading \x01 keeps this key from matching a plain "update" passed to schedule().
const std::string kUpdateKey = "\x01update";

}  // namespace

RefPtr<Node> Node::create() {
  return createInitialized<Node>();
}

Node::Node() = default;

Node::~Node() {
  // Nothing may keep pointing at a node that is going away: the managers
  // forget it without calling into it, and the children forget their parent.
  Director* director = Director::getInstance();
  director->getActionManager()->dropAllActionsFromTarget(this);
  director->getScheduler()->unscheduleAllForTarget(this);
  director->getEventDispatcher()->removeEventListenersForTarget(this);
  // A child held by someone else survives its parent, and its parent_ would otherwise dangle.
  for (Node* child : children_) child->parent_ = nullptr;
}

bool Node::init() {
  return true;
}

// --- Children ----------------------------------------------------------------

void Node::addChild(RefPtr<Node> child) {
  assert(child);
  if (!child) return;
  // Read beforehand: within one argument list, std::move(child) could empty the pointer before its
  // z is read.
  const int z = child->localZOrder_;
  insertChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZOrder) {
  insertChild(std::move(child), localZOrder);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
  // Set before the insertion, which may run onEnter straight away, so that onEnter sees the tag.
  if (child) child->setTag(tag);
  insertChild(std::move(child), localZOrder);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, const std::string& name) {
  if (child) child->setName(name);
  insertChild(std::move(child), localZOrder);
}

void Node::insertChild(RefPtr<Node> child, int localZOrder) {
  assert(child && "addChild: null child");
  assert((!child || !child->parent_) && "addChild: the child already has a parent");
  assert(child.get() != this && "addChild: a node cannot be its own child");
  if (!child || child->parent_ || child.get() == this) return;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextArrival();
  child->parent_ = this;
  Node* raw = child.get();
  if (raw->onListenerPath_) listenerOrderChanged();
  children_.pushBack(std::move(child));
  childrenDirty_ = true;
  if (running_) raw->onEnter();
}

Node* Node::getChildByTag(int tag) const {
  if (tag == kInvalidTag) return nullptr;
  // The search follows drawing order: if children at z 2 and z -1 share a tag, the one at -1 is
  // returned.
  for (Node* child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

// Returns the live list, so code whose callbacks may add or remove children copies refs() first,
// as onEnter does.
const RefVector<Node>& Node::getChildren() const {
  sortAllChildren();
  return children_;
}

void Node::sortAllChildren() const {
  if (!childrenDirty_) return;
  // Children added as z 0, 0, -1 with arrivals 5, 6, 7 end up as -1 (7), 0 (5), 0 (6).
  children_.sort([](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  // An unknown tag yields null, which removeChild ignores.
  removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
  removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // A child's onExit may remove siblings; work from a copy of the list and
  // skip what is already gone.
  const std::vector<RefPtr<Node>> snapshot = children_.refs();
  for (const RefPtr<Node>& child : snapshot) {
    // Children added by these callbacks are not in the snapshot and stay attached.
    if (child->parent_ == this) detachChild(child.get(), cleanup);
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // If the parent held the last reference, this node is destroyed before the call returns, so its
  // members must not be touched afterwards.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // The child may have no other owner; it must outlive its own exit and
  // cleanup, and whatever the caller does with it until the caller returns
  // is the caller's business (callers in callbacks hold their own reference).
  const RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit or cleanup may already have detached it (an override that removes
  // itself); only the first detach counts.
  if (child->parent_ != this) return;
  if (child->onListenerPath_) listenerOrderChanged();
  child->parent_ = nullptr;
  children_.erase(child);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextArrival();
  childrenDirty_ = true;
  if (child->onListenerPath_) listenerOrderChanged();
}

void Node::setLocalZOrder(int localZOrder) {
  // Unlike reorderChild, setting the same z keeps the place among equals.
  if (localZOrder == localZOrder_) return;
  if (parent_) {
    parent_->reorderChild(this, localZOrder);
  } else {
    // With no siblings to sort, the value is just stored; addChild without a z uses it later.
    localZOrder_ = localZOrder;
  }
}

// --- Life on the stage ---------------------------------------------------------

void Node::onEnter() {
  if (onListenerPath_) listenerOrderChanged();
  running_ = true;
  enteredFrame_ = Director::getInstance()->getTotalFrames();
  const std::vector<RefPtr<Node>> snapshot = getChildren().refs();
  for (const RefPtr<Node>& child : snapshot) {
    // A sibling's onEnter may have removed or already entered this child.
    if (child->parent_ == this && running_ && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  const std::vector<RefPtr<Node>> snapshot = children_.refs();
  for (const RefPtr<Node>& child : snapshot) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  if (onListenerPath_) listenerOrderChanged();
  running_ = false;
}

// Works down the whole subtree but leaves it linked: children stay attached and running_ is not
// touched.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  getEventDispatcher()->removeEventListenersForTarget(this);
  const std::vector<RefPtr<Node>> snapshot = children_.refs();
  for (const RefPtr<Node>& child : snapshot) child->cleanup();
}

// --- Drawing -------------------------------------------------------------------

namespace {

// Siblings lie apart in memory, and visiting a node waits mostly for its
// first lines to arrive: asking for the next sibling's while this one is
// drawn hides most of that wait.
void prefetchNode(const Node* node) {
#if defined(__GNUC__)
  const char* bytes = reinterpret_cast<const char*>(node);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 128);
#else
  (void)node;
#endif
}

}  // namespace

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
  if (!visible_) return;
  const AffineTransform toWorld =
      AffineTransform::concat(getNodeToParentTransform(), parentToWorld);
  const RefVector<Node>& children = getChildren();
  const std::size_t count = children.size();
  if (count > 0) prefetchNode(children[0]);
  const auto visitChild = [&](std::size_t i) {
    if (i + 1 < count) prefetchNode(children[i + 1]);
    children[i]->visit(list, toWorld);
  };
  std::size_t i = 0;
  for (; i < count && children[i]->localZOrder_ < 0; ++i) visitChild(i);
  draw(list, toWorld);
  for (; i < count; ++i) visitChild(i);
}

void Node::draw(DrawList&, const AffineTransform&) {}

// --- Actions ---------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
  return getActionManager()->addAction(std::move(action), this);
}

void Node::stopAllActions() {
  getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
  getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
  return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Scheduled callbacks -----------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, const std::string& key,
                    float intervalSeconds) {
  getScheduler()->schedule(std::move(callback), this, key, intervalSeconds);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delaySeconds,
                        const std::string& key) {
  getScheduler()->scheduleOnce(std::move(callback), this, key, delaySeconds);
}

void Node::unschedule(const std::string& key) {
  getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  return getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
  // The lambda holds a bare `this`; cleanup() and the destructor unschedule it, so it cannot run
  // on a destroyed node.
  schedule([this](float dt) { update(dt); }, kUpdateKey, 0.0f);
}

void Node::unscheduleUpdate() {
  unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::unscheduleAllCallbacks() {
  getScheduler()->unscheduleAllForTarget(this);
}

// --- Services ------------------------------------------------------------------------

Scheduler* Node::getScheduler() const {
  // Looked up through the director on each call, so a node caches no manager pointers.
  return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
  return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
  return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Action;
class ActionManager;
class DrawList;
class EventDispatcher;
class Scheduler;
class Touch;

/// The tag of a node or action that has none.
inline constexpr int kInvalidTag = -1;

/// An element of the scene graph. A node owns its children (one reference
/// each) and knows its parent through a raw, non-owning pointer.
///
/// Geometry. `position` is the point of the parent's local frame where this
/// node's anchor sits. The anchor is a fraction of the content size (default
/// (0, 0), the lower-left corner). The node's own local frame has its origin
/// at position − anchor × contentSize, scaled and rotated around the anchor;
/// children are placed relative to that origin (the node's lower-left
/// corner), not relative to the anchor. Rotation is in degrees, clockwise
/// positive; a scale of −1 mirrors. All coordinates are design points, y up.
///
/// Order. Children are kept in local z-order; children of equal z-order keep
/// the order in which they arrived. A child whose z-order changes arrives
/// anew, after the others of its new z-order. Sorting is lazy: changing a
/// z-order only marks the parent, and the children are sorted before they are
/// visited, dispatched to or returned by getChildren().
///
/// Life on the stage. A node is running between onEnter() and onExit(): the
/// running scene enters with everything under it, a child added to a running
/// parent enters at once, a removed one exits. Its actions and scheduled
/// callbacks advance only while it runs; they wait while it is off the stage.
/// Cleanup (the default of every removal) stops its actions, unschedules its
/// callbacks and removes its event listeners, for the whole subtree.
class Node : public Ref {
 public:
  /// A plain node, or null if init() fails (it does not).
  static RefPtr<Node> create();

  Node();
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  /// Second construction step, run by the factories; returns false when the
  /// node cannot be used. The plain node always succeeds.
  virtual bool init();

  // --- Children ---------------------------------------------------------

  /// Adds `child` with z-order 0 (or the child's current z-order for the
  /// overloads without one). The child must have no parent. If this node is
  /// running, the child enters the stage now.
  void addChild(RefPtr<Node> child);
  /// Adds `child` with local z-order `localZOrder`.
  void addChild(RefPtr<Node> child, int localZOrder);
  /// Adds `child` with z-order `localZOrder` and sets its tag.
  void addChild(RefPtr<Node> child, int localZOrder, int tag);
  /// Adds `child` with z-order `localZOrder` and sets its name.
  void addChild(RefPtr<Node> child, int localZOrder, const std::string& name);

  /// The first child (in z-order) with `tag`, or null. kInvalidTag finds nothing.
  Node* getChildByTag(int tag) const;
  /// getChildByTag, cast to T (null if the child is not a T).
  template <class T>
  T* getChildByTag(int tag) const {
    return dynamic_cast<T*>(getChildByTag(tag));
  }
  /// The first direct child (in z-order) named `name`, or null. An empty
  /// name finds nothing.
  Node* getChildByName(std::string_view name) const;
  template <class T>
  T* getChildByName(std::string_view name) const {
    return dynamic_cast<T*>(getChildByName(name));
  }
  /// The children, sorted by z-order and arrival. Do not add or remove
  /// children while iterating it.
  const RefVector<Node>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  /// The parent, or null. Non-owning.
  Node* getParent() const { return parent_; }

  /// Removes `child` (ignored when it is not a child of this node). With
  /// `cleanup`, its actions, callbacks and listeners are dropped too. The
  /// child loses this node's reference and dies unless someone else holds it.
  void removeChild(Node* child, bool cleanup = true);
  template <class T>
  void removeChild(const RefPtr<T>& child, bool cleanup = true) {
    removeChild(static_cast<Node*>(child.get()), cleanup);
  }
  /// Removes the first child with `tag`, if any.
  void removeChildByTag(int tag, bool cleanup = true);
  /// Removes the first child named `name`, if any.
  void removeChildByName(std::string_view name, bool cleanup = true);
  /// Removes every child, with cleanup.
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeAllChildrenWithCleanup(bool cleanup);
  /// Removes this node from its parent, with cleanup.
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);

  /// Gives `child` the z-order `localZOrder` and moves it after the others of
  /// that z-order, even when the z-order does not change.
  void reorderChild(Node* child, int localZOrder);
  template <class T>
  void reorderChild(const RefPtr<T>& child, int localZOrder) {
    reorderChild(static_cast<Node*>(child.get()), localZOrder);
  }
  /// Sorts the children now if a z-order changed since the last sort.
  void sortAllChildren() const;

  // --- Identity and order -------------------------------------------------

  /// Sets the z-order among the siblings. Cheap: the parent re-sorts lazily.
  /// Setting the current value again changes nothing.
  void setLocalZOrder(int localZOrder);
  int getLocalZOrder() const { return localZOrder_; }
  /// Tag: any integer the game chooses; default kInvalidTag.
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  /// Name: any string; default empty.
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }

  // --- Geometry -----------------------------------------------------------

  /// Position of the anchor in the parent's local frame, in points.
  void setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  /// Anchor as fractions of the content size ((0, 0) lower left, (1, 1)
  /// upper right; values outside are allowed). Default (0, 0).
  void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  /// The anchor in points of the local frame: anchor × content size.
  Vec2 getAnchorPointInPoints() const;
  /// Size of the node's own content in points, unscaled. Default (0, 0).
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  /// Sets both scales.
  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
  void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
  /// The horizontal scale (meaningful when both are equal). Default 1.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// Rotation around the anchor in degrees, clockwise positive. Default 0.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  /// An invisible node is not drawn, and neither is anything under it.
  /// It still receives input and runs its actions. Default: visible.
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  /// The node's rectangle (0, 0, content size) in the parent's frame, as an
  /// axis-aligned bounding box.
  Rect getBoundingBox() const;
  /// Maps the node's local frame into its parent's (worked out again only
  /// after the geometry changed).
  const AffineTransform& getNodeToParentTransform() const {
    return transformDirty_ ? updateNodeToParentTransform() : transform_;
  }
  AffineTransform getParentToNodeTransform() const;
  /// Maps the node's local frame into world space (the frame of the root of
  /// its tree, the scene: design points).
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  /// A world point in this node's local frame.
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  /// A point of this node's local frame in world space.
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// As convertToNodeSpace, relative to the anchor instead of the lower-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  /// As convertToWorldSpace, for a point given relative to the anchor.
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  /// The location of `touch` in this node's local frame.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // --- Life on the stage ----------------------------------------------------

  /// Called when the node enters the stage; overrides call the base first.
  /// The base marks the node running and enters its children.
  virtual void onEnter();
  /// Called when the node leaves the stage; overrides call the base. The
  /// base makes the children exit and marks the node not running.
  virtual void onExit();
  bool isRunning() const { return running_; }
  /// Stops the actions, unschedules the callbacks and removes the event
  /// listeners of this node and of everything under it.
  virtual void cleanup();
  /// The director's frame number when the node last entered the stage; its
  /// actions and callbacks start advancing with the frame after that one
  /// (actions not yet stepped take their zero step in that very frame).
  std::uint64_t getEnteredFrame() const { return enteredFrame_; }

  // --- Drawing --------------------------------------------------------------

  /// Appends this subtree to `list`: nothing when invisible; otherwise the
  /// children of negative z-order, then the node's own draw(), then the
  /// other children, each in z-order. `parentToWorld` maps the parent's frame
  /// to world space (the identity for the scene).
  virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
  /// Draws the node's own content; `nodeToWorld` maps its local frame to
  /// world space. The plain node draws nothing.
  virtual void draw(DrawList& list, const AffineTransform& nodeToWorld);

  // --- Actions --------------------------------------------------------------

  /// Starts `action` on this node and returns it (non-owning; the action
  /// manager holds it until it is done or stopped). If the action object is
  /// already running elsewhere, a copy is started and returned instead. A
  /// null action is ignored and gives null.
  Action* runAction(RefPtr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  template <class T>
  void stopAction(const RefPtr<T>& action) {
    stopAction(static_cast<Action*>(action.get()));
  }
  /// Stops the first running action with `tag`.
  void stopActionByTag(int tag);
  /// Stops every running action with `tag`.
  void stopAllActionsByTag(int tag);
  /// The first running action with `tag`, or null. Non-owning.
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- Scheduled callbacks --------------------------------------------------

  /// Calls `callback(dt)` every `intervalSeconds` (0 = every frame) while the
  /// node runs and the game loop is not paused; dt is the time since the
  /// previous call. `key` names the callback for this node: scheduling a key
  /// that is already scheduled only sets its interval again (the callback
  /// first given stays).
  void schedule(std::function<void(float)> callback, const std::string& key,
                float intervalSeconds = 0.0f);
  /// Calls `callback` once, `delaySeconds` from now, then forgets it.
  void scheduleOnce(std::function<void(float)> callback, float delaySeconds,
                    const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;

  /// Schedules member `method` of this node (a T) every `intervalSeconds`
  /// (0 = every frame): `schedule(&HelloWorld::enemyUpdate, 0.2f)`.
  template <class T>
  void schedule(void (T::*method)(float), float intervalSeconds = 0.0f) {
    T* self = asMemberOwner<T>();
    schedule([self, method](float dt) { (self->*method)(dt); }, memberKey<T>(method),
             intervalSeconds);
  }
  /// The same for a member that takes no argument: `schedule(&HelloWorld::heroMoveUpdate, 0.03f)`.
  template <class T>
  void schedule(void (T::*method)(), float intervalSeconds = 0.0f) {
    T* self = asMemberOwner<T>();
    schedule([self, method](float) { (self->*method)(); }, memberKey<T>(method), intervalSeconds);
  }
  /// Calls member `method` once, `delaySeconds` from now.
  template <class T>
  void scheduleOnce(void (T::*method)(float), float delaySeconds) {
    T* self = asMemberOwner<T>();
    scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delaySeconds,
                 memberKey<T>(method));
  }
  template <class T>
  void unschedule(void (T::*method)(float)) {
    unschedule(memberKey<T>(method));
  }
  template <class T>
  void unschedule(void (T::*method)()) {
    unschedule(memberKey<T>(method));
  }
  template <class T>
  bool isScheduled(void (T::*method)(float)) const {
    return isScheduled(memberKey<T>(method));
  }
  template <class T>
  bool isScheduled(void (T::*method)()) const {
    return isScheduled(memberKey<T>(method));
  }
  /// Calls the virtual update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  /// Called every frame after scheduleUpdate(); the plain node does nothing.
  virtual void update(float dt);
  /// Unschedules every callback of this node (not of its children).
  void unscheduleAllCallbacks();

  // --- Services -------------------------------------------------------------

  /// The director's scheduler, action manager and event dispatcher.
  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 private:
  friend class EventDispatcher;

  template <class T>
  T* asMemberOwner() {
    static_assert(std::is_base_of_v<Node, T>, "scheduled members must belong to a node class");
    return static_cast<T*>(this);
  }
  // The key of a scheduled member function: its type and the bytes of the
  // member pointer, so the same member always gives the same key and two
  // members never share one (virtual members of different classes may have
  // equal pointer bytes, hence the type name).
  template <class T, class Method>
  static std::string memberKey(Method method) {
    char bytes[sizeof(Method)];
    std::memcpy(bytes, &method, sizeof(Method));
    std::string key = "\x01member:";
    key += typeid(T).name();
    key += ':';
    key.append(bytes, sizeof(Method));
    return key;
  }

  void insertChild(RefPtr<Node> child, int localZOrder);
  void detachChild(Node* child, bool cleanup);
  void markTransformDirty() { transformDirty_ = true; }
  const AffineTransform& updateNodeToParentTransform() const;

  // What the action pass reads and writes of every target each frame (is it
  // running, since when, where is it), first, so that it shares the
  // object's first cache line with the reference count.
  bool running_ = false;
  mutable bool transformDirty_ = true;
  bool visible_ = true;
  std::uint64_t enteredFrame_ = 0;
  Vec2 position_;
  int localZOrder_ = 0;

  Node* parent_ = nullptr;
  mutable RefVector<Node> children_;
  mutable bool childrenDirty_ = false;
  std::uint64_t orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;

  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  mutable AffineTransform transform_;

  // Set by the event dispatcher: a listener was registered on this node, and
  // this node is on the way from some listener's node to its root (a change
  // of its place or its life on the stage can change the listeners' order).
  // Never cleared: at worst the order is worked out once more than needed.
  bool listenedTo_ = false;
  mutable bool onListenerPath_ = false;
};

/// Creates a T with `args`, runs its init() and returns it, or null when
/// init() fails: the body of most `create()` factories.
template <class T, class... Args>
RefPtr<T> createInitialized(Args&&... args) {
  RefPtr<T> object = makeRef<T>(std::forward<Args>(args)...);
  if (!object->init()) return nullptr;
  return object;
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/core/event_listener_touch.h"
#include "engine/core/node.h"
#include "engine/graphics/sprite_frame.h"

namespace engine::ui {

/// The base of the layout widgets (Button, ImageView, TextAtlas, Layout): a
/// node with a name, that may take touches and report them to a handler.
///
/// Touches. A widget that is touch enabled, enabled, running and visible
/// (itself and every ancestor) claims a touch that begins inside its
/// rectangle (0, 0, content size) and swallows it, so nothing behind it
/// hears that touch; front-most widgets are asked first, by the scene graph.
/// While the touch is held the widget is highlighted when the finger is
/// inside it. The handler hears the kinds BEGAN (the touch went down
/// inside), MOVED (each move), then ENDED (lifted inside) or CANCELED
/// (lifted outside, or cancelled by the system). The widget is kept alive
/// while its handler runs, even if the handler removes it, its panel or the
/// whole scene's content.
class Widget : public Node {
 public:
  /// The kinds of touch event a handler receives, with their fixed values.
  enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
  /// Where a picture name is looked up: an image file (LOCAL) or a frame of
  /// the sprite-frame cache (PLIST).
  enum class TextureResType { LOCAL = 0, PLIST = 1 };
  /// A touch handler: the widget that was touched and the kind of event.
  using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType kind)>;

  /// A plain widget (draws nothing).
  static RefPtr<Widget> create();

  Widget();

  /// Whether the widget takes touches. Default false (Button: true).
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  /// A disabled widget takes no touches. Default enabled.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  /// Dimmed (false) or normal look; a dimmed widget still takes touches.
  /// Default bright.
  void setBright(bool bright);
  bool isBright() const { return bright_; }
  /// Whether a touch is held inside the widget now.
  bool isHighlighted() const { return highlighted_; }

  /// Sets the touch handler (replacing any earlier one).
  void addTouchEventListener(ccWidgetTouchCallback callback);

  /// Whether `worldPoint` (design points) lies inside the widget's rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;
  /// Whether the widget would claim a touch beginning at `worldPoint` now.
  bool wouldTakeTouchAt(const Vec2& worldPoint) const;
  /// Whether the widget and all its ancestors are visible.
  bool isVisibleOnScreen() const;

  void onEnter() override;
  void onExit() override;

 protected:
  /// The highlight or the bright look changed: subclasses update their look.
  virtual void onLookChanged() {}
  /// A picture for `name` ("" gives null, silently; a missing frame or file
  /// gives null, said once on stderr).
  static RefPtr<SpriteFrame> loadPicture(const std::string& name, TextureResType type);

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch, bool cancelled);
  void report(TouchEventType kind);
  void setHighlighted(bool highlighted);

  RefPtr<EventListenerTouchOneByOne> listener_;
  ccWidgetTouchCallback callback_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
};

using TouchEventType = Widget::TouchEventType;
using TextureResType = Widget::TextureResType;

}  // namespace engine::ui

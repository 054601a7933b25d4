#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/core/event.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/layer.h"
#include "engine/core/touch.h"
#include "engine/graphics/sprite.h"

/// The on-screen joystick: a base and a knob. While the first finger
/// (touch identifier 0) that went down strictly inside the circle is held,
/// the knob follows it, held on or inside the circle, and the joystick
/// reports a unit direction and an angle. It moves nothing itself: the
/// battle scene polls `isActive`, getDirection() and getDir().
///
/// Points are in the joystick layer's coordinates, which the touches share
/// (the layer stays at the scene's origin). It hears touches through an
/// all-at-once listener, so it only gets what no button has claimed.
class GRocker : public engine::Layer {
 public:
  /// A joystick centred on `position` with activation radius and largest
  /// knob displacement `radius` (points). Needs the frames
  /// "fangxiang001.png" … "fangxiang003.png" in the sprite-frame cache.
  static engine::RefPtr<GRocker> create(engine::Vec2 position, float radius);

  GRocker();
  ~GRocker() override;

  /// The base: "fangxiang001.png" idle, "fangxiang002.png" while held.
  engine::RefPtr<engine::Sprite> baseSprite;
  /// The knob, "fangxiang003.png"; hidden while idle.
  engine::RefPtr<engine::Sprite> knobSprite;
  /// Created on each entering of the stage, removed on leaving.
  engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener;
  /// True from a qualifying touch-down of touch 0 until touch 0 ends.
  bool isActive = false;
  /// Centre of the joystick (the creation position).
  engine::Vec2 centerPoint;
  /// Where the knob should be; `centerPoint` while idle.
  engine::Vec2 currentPoint;
  /// Activation radius and largest knob displacement, points.
  float radius = 0.0f;

  /// Unit vector of currentPoint − centerPoint; zero when they are equal.
  engine::Vec2 getDirection() const;
  /// Distance from centerPoint to currentPoint, 0 … radius.
  float getVelocity() const;
  /// Angle of the displacement in degrees (0 right, about 90 up, about 180
  /// left, about −90 down), made with the divisor 3.1415926, so straight
  /// left is 180.0000153. 0 for no displacement.
  float getDir() const;
  /// Moves the knob sprite to currentPoint; runs every 0.02 s while held.
  void setPositionUpdate(float dt);

  void onEnter() override;
  void onExit() override;

  /// Touch handlers bound to `touchListener`; only identifier 0 counts. A
  /// cancelled touch goes to onTouchesEnded, as a lift.
  void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

 private:
  bool initWithCenter(engine::Vec2 position, float radiusPoints);
};

#include "game/input/g_rocker.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/touch.h"
#include "engine/graphics/sprite.h"
#include "game/input/rocker_geometry.h"

namespace {

constexpr const char* kBaseIdleFrame = "fangxiang001.png";
constexpr const char* kBaseHeldFrame = "fangxiang002.png";
constexpr const char* kKnobFrame = "fangxiang003.png";
// Only the first finger steers.
constexpr int kSteeringTouchId = 0;
// The knob follows the finger on a timer, not on every touch event.
constexpr float kKnobUpdateSeconds = 0.02f;

}  // namespace

GRocker::GRocker() = default;
GRocker::~GRocker() = default;

engine::RefPtr<GRocker> GRocker::create(engine::Vec2 position, float radius) {
  auto rocker = engine::makeRef<GRocker>();
  if (!rocker->init() || !rocker->initWithCenter(position, radius)) return nullptr;
  return rocker;
}

bool GRocker::initWithCenter(engine::Vec2 position, float radiusPoints) {
  baseSprite = engine::Sprite::createWithSpriteFrameName(kBaseIdleFrame);
  baseSprite->setPosition(position);
  addChild(baseSprite, 0);
  knobSprite = engine::Sprite::createWithSpriteFrameName(kKnobFrame);
  knobSprite->setPosition(position);
  knobSprite->setVisible(false);
  addChild(knobSprite, 0);
  currentPoint = position;
  centerPoint = position;
  radius = radiusPoints;
  isActive = false;
  return true;
}

engine::Vec2 GRocker::getDirection() const {
  return (currentPoint - centerPoint).getNormalized();
}

float GRocker::getVelocity() const {
  return centerPoint.distance(currentPoint);
}

float GRocker::getDir() const {
  return rockerAngle(currentPoint - centerPoint);
}

void GRocker::setPositionUpdate(float) {
  knobSprite->setPosition(currentPoint);
}

void GRocker::onEnter() {
  engine::Layer::onEnter();
  touchListener = engine::EventListenerTouchAllAtOnce::create();
  touchListener->onTouchesBegan = [this](const auto& touches, engine::Event* event) {
    onTouchesBegan(touches, event);
  };
  touchListener->onTouchesMoved = [this](const auto& touches, engine::Event* event) {
    onTouchesMoved(touches, event);
  };
  touchListener->onTouchesEnded = [this](const auto& touches, engine::Event* event) {
    onTouchesEnded(touches, event);
  };
  // A cancelled touch (a system gesture took the finger) ends as a lift does;
  // otherwise the joystick would stay held and the hero walk on.
  touchListener->onTouchesCancelled = [this](const auto& touches, engine::Event* event) {
    onTouchesEnded(touches, event);
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void GRocker::onExit() {
  engine::Layer::onExit();
  if (touchListener) {
    getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener = nullptr;
  }
}

void GRocker::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  for (engine::Touch* touch : touches) {
    if (touch->getId() != kSteeringTouchId) continue;
    const engine::Vec2 location = touch->getLocation();
    if (!rockerAccepts(centerPoint, radius, location)) {
      // A first finger outside the circle only drops the active flag; the
      // knob, the base picture and the timer stay as they are.
      isActive = false;
      return;
    }
    isActive = true;
    currentPoint = location;
    knobSprite->setVisible(true);
    baseSprite->setSpriteFrame(kBaseHeldFrame);
    schedule(&GRocker::setPositionUpdate, kKnobUpdateSeconds);
  }
}

void GRocker::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  for (engine::Touch* touch : touches) {
    if (touch->getId() != kSteeringTouchId) continue;
    // Runs while inactive too: the value is unused then, and the next
    // accepted touch-down sets it again.
    currentPoint = rockerKnobPoint(centerPoint, radius, touch->getLocation());
  }
}

void GRocker::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  for (engine::Touch* touch : touches) {
    if (touch->getId() != kSteeringTouchId) continue;
    currentPoint = centerPoint;
    isActive = false;
    baseSprite->setSpriteFrame(kBaseIdleFrame);
    knobSprite->setVisible(false);
    unschedule(&GRocker::setPositionUpdate);
  }
}

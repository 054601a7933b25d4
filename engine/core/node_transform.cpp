// Node geometry: the local frame, its transforms and point conversions.
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
}  // namespace

void Node::setAnchorPoint(const Vec2& anchor) {
  anchor_ = anchor;
  markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

const AffineTransform& Node::updateNodeToParentTransform() const {
  // position + R·S·(p − anchor): scale and rotate around the anchor, then put
  // the anchor on the position. Rotation is clockwise in degrees, the
  // transform's is counter-clockwise in radians. No rotation keeps exact
  // ones and zeros, so unrotated nodes stay free of trigonometric rounding.
  float cosine = 1.0f;
  float sine = 0.0f;
  if (rotation_ != 0.0f) {
    const float radians = -rotation_ * kRadiansPerDegree;
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  AffineTransform t;
  t.a = cosine * scaleX_;
  t.b = sine * scaleX_;
  t.c = -sine * scaleY_;
  t.d = cosine * scaleY_;
  const Vec2 anchor = getAnchorPointInPoints();
  t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) {
    t = AffineTransform::concat(t, p->getNodeToParentTransform());
  }
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

}  // namespace engine

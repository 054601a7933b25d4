#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"

namespace engine {

/// How the design area is fitted to the frame. ExactFit stretches it to fill
/// the whole frame, each axis scaled on its own (frame width / design width,
/// frame height / design height): no borders, no cropping, a distorted
/// picture when the aspect ratios differ.
enum class ResolutionPolicy { ExactFit };

/// The rendering view: the window (or screen) the game draws into, in pixels,
/// and the design resolution the game works in, in points.
class RenderView : public Ref {
 public:
  /// A view named `viewName` with a frame of `frameSize` pixels (default
  /// 960 × 540). Until a design resolution is set, it equals the frame size.
  static RefPtr<RenderView> create(std::string viewName, Size frameSize = Size(960.0f, 540.0f));

  const std::string& getViewName() const { return name_; }
  /// Size of the window or screen in pixels (the platform sets it, also on resize).
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  /// The area, in points, that the game is laid out in.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  /// Pixels per design point along x and y.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// The part of the design area that is visible: all of it under ExactFit.
  Size getVisibleSize() const { return designSize_; }
  /// Lower-left corner of the visible area in design points: (0, 0) under ExactFit.
  Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
  /// A point of the window (pixels, origin top left, y down) in design points
  /// (origin bottom left, y up).
  Vec2 convertWindowToDesign(const Vec2& windowPixels) const;
  /// The inverse of convertWindowToDesign.
  Vec2 convertDesignToWindow(const Vec2& designPoint) const;

 private:
  RenderView(std::string name, Size frameSize);
  void updateScale();

  std::string name_;
  Size frameSize_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
};

}  // namespace engine

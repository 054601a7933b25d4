#include "engine/graphics/animate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time_tolerance.h"
#include "engine/graphics/sprite.h"

namespace engine {
namespace {

// Four frames of 0.25 s played twice last 2 s.
float durationOf(const Animation* animation) {
  if (!animation) return 0.0f;
  return static_cast<float>(static_cast<double>(animation->getFrameCount()) *
                            animation->getDelayPerUnit() * animation->getLoops());
}

}  // namespace

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
  return RefPtr<Animate>(new Animate(std::move(animation)));
}

Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(durationOf(animation.get())), animation_(std::move(animation)) {
  setStepMayDestroyTarget(false);
  if (animation_) {
    frames_ = animation_->shareFrames();
    frameData_ = frames_->data();
    frameCount_ = frames_->size();
    delaySeconds_ = animation_->getDelayPerUnit();
    loops_ = animation_->getLoops();
  }
}

Animate::Animate(const Animate& other)
    : ActionInterval(other),
      animation_(other.animation_),
      frames_(other.frames_),
      frameData_(other.frameData_),
      frameCount_(other.frameCount_),
      delaySeconds_(other.delaySeconds_),
      loops_(other.loops_) {}

RefPtr<Action> Animate::doClone() const {
  return RefPtr<Animate>(new Animate(*this));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  rewind();
}

void Animate::restart() {
  Node* target = getTarget();
  Sprite* sprite = sprite_;
  stop();
  ActionInterval::startWithTarget(target);
  sprite_ = sprite;
  rewind();
}

void Animate::rewind() {
  shownIndex_ = -1;
  shownFrom_ = 0.0;
  shownUntil_ = -1.0;
  setQuietSpan(0.0, 0.0);
}

void Animate::advanceTo(double seconds) {
  if (frameCount_ == 0 || loops_ == 0 || delaySeconds_ <= 0.0) {
    // No time to spread the frames over: a zero delay shows the last one.
    if (frameCount_ > 0 && loops_ > 0 && sprite_ &&
        shownIndex_ != static_cast<int>(frameCount_) - 1) {
      shownIndex_ = static_cast<int>(frameCount_) - 1;
      sprite_->setSpriteFrame(frameData_[frameCount_ - 1]);
    }
    return;
  }
  const double at = std::max(seconds, 0.0);
  // Most frames fall within the time of the picture already shown.
  if (at >= shownFrom_ && at < shownUntil_) return;
  const double total = static_cast<double>(frameCount_) * loops_;
  // The tolerance lets a frame switch on the frame where its start time is
  // reached, although summed frame times fall a hair short of it.
  double unit = std::floor((at + kTimeToleranceSeconds) / delaySeconds_);
  unit = std::min(unit, total - 1.0);
  // The times that give this same unit, drawn in by a margin far above the
  // division's rounding, so that a time near either edge is worked out in
  // full as above.
  constexpr double kMargin = 1e-9;
  shownFrom_ = unit <= 0.0 ? 0.0 : unit * delaySeconds_ - kTimeToleranceSeconds + kMargin;
  shownUntil_ = unit >= total - 1.0
                    ? std::numeric_limits<double>::infinity()
                    : (unit + 1.0) * delaySeconds_ - kTimeToleranceSeconds - kMargin;
  setQuietSpan(shownFrom_, shownUntil_);
  const int index = static_cast<int>(static_cast<std::size_t>(unit) % frameCount_);
  if (index == shownIndex_) return;
  shownIndex_ = index;
  if (sprite_) sprite_->setSpriteFrame(frameData_[static_cast<std::size_t>(index)]);
}

void Animate::update(float t) {
  advanceTo(static_cast<double>(t) * getDuration());
}

}  // namespace engine

#pragma once

#include <memory>
#include <vector>

#include "engine/core/action.h"
#include "engine/graphics/animation.h"

namespace engine {

class Sprite;

/// Plays an Animation on a Sprite: frame i of each pass shows from
/// i × delay seconds on, frame 0 from the start (the action's zero step, in
/// the frame it is started). The frames, the delay and the loops are taken from
/// the animation when the Animate is created, so a later change of a cached
/// animation applies to the Animates created after it. Duration = frames ×
/// delay × loops. Frames switch on exact elapsed time, so inside a Sequence,
/// a Repeat or a RepeatForever the pace never drifts. An animation with no
/// frames (or none at all) does nothing and lasts 0 s; on a target that is
/// not a Sprite the action only takes its time. When it ends, the sprite
/// keeps the last frame.
class Animate : public ActionInterval {
 public:
  /// An Animate of `animation`; null `animation` behaves as an empty one.
  static RefPtr<Animate> create(RefPtr<Animation> animation);

  void startWithTarget(Node* target) override;
  /// Keeps the sprite found at the start: a looped animation begins each
  /// round without looking at its target's type again.
  void restart() override;
  void advanceTo(double seconds) override;
  void update(float t) override;

  /// The animation this Animate was made from (may be null). Non-owning.
  Animation* getAnimation() const { return animation_.get(); }
  /// Index of the frame shown now within its pass (−1 before the first step).
  int getCurrentFrameIndex() const { return shownIndex_; }

 protected:
  explicit Animate(RefPtr<Animation> animation);
  Animate(const Animate& other);
  RefPtr<Action> doClone() const override;

 private:
  // Back to the state before the first picture.
  void rewind();

  RefPtr<Animation> animation_;
  // The animation's frames when this was made (shared with it, not copied),
  // and a direct view of them.
  std::shared_ptr<const std::vector<RefPtr<SpriteFrame>>> frames_;
  const RefPtr<SpriteFrame>* frameData_ = nullptr;
  std::size_t frameCount_ = 0;
  double delaySeconds_ = 0.0;
  unsigned int loops_ = 1;
  Sprite* sprite_ = nullptr;  // the target, when it is a sprite
  int shownIndex_ = -1;
  // Seconds within which the picture shown stays the same (empty at first).
  double shownFrom_ = 0.0;
  double shownUntil_ = -1.0;
};

}  // namespace engine

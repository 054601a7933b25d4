#pragma once

#include <memory>
#include <vector>

#include "engine/base/ref.h"
#include "engine/graphics/sprite_frame.h"

namespace engine {

/// A frame animation: the frames a sprite shows one after another, each for
/// the same delay, played a number of times. A slot may hold no frame (a
/// name that was missing from the frame cache): the sprite shows nothing
/// during that slot, and the timing stays as if the frame were there.
class Animation : public Ref {
 public:
  /// An animation of `frames`, `delayPerUnit` seconds each (≥ 0), played
  /// `loops` times by an Animate (default once).
  static RefPtr<Animation> createWithSpriteFrames(const RefVector<SpriteFrame>& frames,
                                                  float delayPerUnit = 0.0f,
                                                  unsigned int loops = 1);
  /// The same from a plain list, which may hold nulls.
  static RefPtr<Animation> createWithSpriteFrames(std::vector<RefPtr<SpriteFrame>> frames,
                                                  float delayPerUnit = 0.0f,
                                                  unsigned int loops = 1);
  /// An animation with no frames yet.
  static RefPtr<Animation> create();

  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  /// Appends a frame (null allowed, see the class comment).
  void addSpriteFrame(RefPtr<SpriteFrame> frame);
  /// The frames in order, nulls included.
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return *frames_; }
  std::size_t getFrameCount() const { return frames_->size(); }
  /// The frames as they are now, shared rather than copied: a later
  /// addSpriteFrame leaves the list handed out as it was. Never null.
  std::shared_ptr<const std::vector<RefPtr<SpriteFrame>>> shareFrames() const { return frames_; }

  /// Seconds each frame shows. Changing it affects the Animates created
  /// afterwards; a running one keeps the duration it was created with.
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
  /// How many times an Animate plays the frames. Default 1.
  unsigned int getLoops() const { return loops_; }
  void setLoops(unsigned int loops) { loops_ = loops; }
  /// Seconds of one pass: frame count × delay per unit.
  float getDuration() const { return static_cast<float>(frames_->size()) * delayPerUnit_; }

 private:
  Animation(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned int loops)
      : frames_(std::make_shared<std::vector<RefPtr<SpriteFrame>>>(std::move(frames))),
        delayPerUnit_(delayPerUnit),
        loops_(loops) {}

  // Shared with the Animates made from it, which keep the frames of their
  // making; changed in place only while nobody else holds it.
  std::shared_ptr<std::vector<RefPtr<SpriteFrame>>> frames_;
  float delayPerUnit_ = 0.0f;
  unsigned int loops_ = 1;
};

}  // namespace engine

#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"

/// The blood-shortage panel, opened over the battle (z-order 2, tag 135) by
/// a normal-attack press with no blood left; the battle is paused while it
/// is open. For now a bare modal layer: it swallows every touch, so nothing
/// behind it can be pressed, and offers no way out yet.
class PhysicalShortageLayer : public engine::Layer {
 public:
  /// The panel, or null when the base layer cannot be initialised.
  static engine::RefPtr<PhysicalShortageLayer> create();

  bool init() override;
};

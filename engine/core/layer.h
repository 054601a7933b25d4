#pragma once

#include "engine/core/node.h"

namespace engine {

/// A node that fills the visible size: anchor (0, 0), content size = the
/// visible size. The base of panels, HUDs and game layers, which override
/// init() (calling Layer::init() first) and build their children there.
class Layer : public Node {
 public:
  /// An empty layer, or null if init() fails (it does not).
  static RefPtr<Layer> create();

  /// Takes the visible size as content size; returns true.
  bool init() override;
};

}  // namespace engine

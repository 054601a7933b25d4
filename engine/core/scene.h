#pragma once

#include "engine/core/node.h"

namespace engine {

/// The root of a scene graph: what the director runs. Anchor (0, 0), content
/// size = the visible size, at the origin, so its local frame is the world
/// (design points).
class Scene : public Node {
 public:
  /// An empty scene, or null if init() fails (it does not).
  static RefPtr<Scene> create();

  /// Takes the visible size as content size.
  bool init() override;
};

}  // namespace engine

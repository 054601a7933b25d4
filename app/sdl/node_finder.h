#pragma once

#include <optional>
#include <string_view>

#include "engine/base/vec2.h"

namespace engine {
class Node;
}

namespace desktop {

/// The first node under `root` (itself included), depth first in drawing
/// order, whose tag is `tag`, skipping hidden subtrees (a key should press
/// only what the player can see). Null when there is none. Non-owning.
engine::Node* findVisibleNodeByTag(engine::Node& root, int tag);
/// The same, by name; an empty name finds nothing.
engine::Node* findVisibleNodeByName(engine::Node& root, std::string_view name);
/// The visible node tagged `tag` that is drawn last, so in front of the others
/// (a panel opened over another), or null. Non-owning.
engine::Node* findFrontMostVisibleNodeByTag(engine::Node& root, int tag);

/// The centre of `node`'s content rectangle in world space (design points).
engine::Vec2 worldCentreOf(const engine::Node& node);

}  // namespace desktop

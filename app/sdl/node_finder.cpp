/*
 * Finds the first visible node that matches a tag or a name, and gives the world position of a
 * node's middle, where a touch can be placed.
 */
#include "app/sdl/node_finder.h"

#include <string>

#include "engine/core/node.h"

namespace desktop {
namespace {

template <class Matches>
engine::Node* findVisible(engine::Node& node, const Matches& matches) {
  // Tested before the match, so a hidden root ends the search at once.
  if (!node.isVisible()) return nullptr;
  if (matches(node)) return &node;
  for (engine::Node* child : node.getChildren()) {
    if (engine::Node* found = findVisible(*child, matches)) return found;
  }
  return nullptr;
}

}  // namespace

engine::Node* findVisibleNodeByTag(engine::Node& root, int tag) {
  return findVisible(root, [tag](const engine::Node& node) { return node.getTag() == tag; });
}

engine::Node* findVisibleNodeByName(engine::Node& root, std::string_view name) {
  // Without this, an empty name would match the first visible node that has no name.
  if (name.empty()) return nullptr;
  return findVisible(root, [name](const engine::Node& node) { return node.getName() == name; });
}

engine::Vec2 worldCentreOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

}  // namespace desktop

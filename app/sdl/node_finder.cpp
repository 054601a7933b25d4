/*
 * Walks a scene tree for a visible node by tag or name, and gives the world point at a node's
 * middle. One walk stops at its first match, the other goes on to the end and keeps the last. Both
 * leave out a hidden node with everything under it, so a visible child of a hidden parent is not
 * found.
 */
#include "app/sdl/node_finder.h"

#include <string>

#include "engine/core/node.h"

namespace desktop {
namespace {

template <class Matches>
engine::Node* findVisible(engine::Node& node, const Matches& matches) {
  if (!node.isVisible()) return nullptr;
  if (matches(node)) return &node;
  for (engine::Node* child : node.getChildren()) {
    if (engine::Node* found = findVisible(*child, matches)) return found;
  }
  return nullptr;
}

// The last node under `node` that `matches`, in drawing order: the children
// of negative z-order, the node, then the others (children are kept sorted).
template <class Matches>
engine::Node* findLastVisible(engine::Node& node, const Matches& matches) {
  if (!node.isVisible()) return nullptr;
  const auto& children = node.getChildren();
  engine::Node* found = nullptr;
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    // A later match replaces an earlier one: if the node and its children of z-order -1, 0 and 2
    // all match, `found` goes from child -1 to the node, then 0, then 2.
    if (engine::Node* inside = findLastVisible(*children[i], matches)) found = inside;
  }
  if (matches(node)) found = &node;
  for (; i < children.size(); ++i) {
    if (engine::Node* inside = findLastVisible(*children[i], matches)) found = inside;
  }
  return found;
}

}  // namespace

engine::Node* findFrontMostVisibleNodeByTag(engine::Node& root, int tag) {
  return findLastVisible(root, [tag](const engine::Node& node) { return node.getTag() == tag; });
}

engine::Node* findVisibleNodeByTag(engine::Node& root, int tag) {
  return findVisible(root, [tag](const engine::Node& node) { return node.getTag() == tag; });
}

engine::Node* findVisibleNodeByName(engine::Node& root, std::string_view name) {
  // Without this, the search would return the first visible node whose name is empty.
  if (name.empty()) return nullptr;
  return findVisible(root, [name](const engine::Node& node) { return node.getName() == name; });
}

engine::Vec2 worldCentreOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

}  // namespace desktop

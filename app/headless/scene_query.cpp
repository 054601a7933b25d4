#include "app/headless/scene_query.h"

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "game/battle/hello_world.h"
#include "game/shell/g_load.h"
#include "game/shell/main_scene.h"

namespace runner {
namespace {

template <class T>
T* runningLayer() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren()) {
    // Direct children alone are tried, so a layer nested deeper is not found.
    if (T* layer = dynamic_cast<T*>(child)) return layer;
  }
  return nullptr;
}

// The last visible node under `node` (itself included) that `matches`, in
// the order they are drawn (the children of negative z-order, the node, then
// the others), or null. Walked from the front backwards, so that a button in
// front of the field is found without a look at the field behind it.
template <class Matches>
engine::Node* lastDrawnMatch(engine::Node* node, const Matches& matches) {
  if (!node->isVisible()) return nullptr;
  const engine::RefVector<engine::Node>& children = node->getChildren();
  std::size_t i = children.size();
  for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i) {
    if (engine::Node* found = lastDrawnMatch(children[i - 1], matches)) return found;
  }
  if (matches(node)) return node;
  for (; i > 0; --i) {
    if (engine::Node* found = lastDrawnMatch(children[i - 1], matches)) return found;
  }
  return nullptr;
}

template <class Matches>
engine::Node* findFrontMost(engine::Node* root, const Matches& matches) {
  return root ? lastDrawnMatch(root, matches) : nullptr;
}

}  // namespace

MainScene* runningTitle() {
  return runningLayer<MainScene>();
}
GLoad* runningLoading() {
  return runningLayer<GLoad>();
}
HelloWorld* runningBattle() {
  return runningLayer<HelloWorld>();
}

std::string runningSceneName() {
  if (runningTitle()) return "title";
  if (runningLoading()) return "loading";
  if (runningBattle()) return "battle";
  return "";
}

engine::Node* findFrontMostByName(engine::Node* root, std::string_view name) {
  return findFrontMost(root, [name](engine::Node* node) { return node->getName() == name; });
}

engine::Node* findFrontMostByTag(engine::Node* root, int tag) {
  return findFrontMost(root, [tag](engine::Node* node) { return node->getTag() == tag; });
}

engine::Vec2 worldCentreOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace runner

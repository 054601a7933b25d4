/*
 * Looks things up in the running scene for the headless tools: the game layer that tells which
 * scene is up, the front-most visible node with a given name or tag, and a node's centre in world
 * space. The layer lookups share one template that asks the director anew at each call, so nothing
 * is cached here. The node lookups share one draw-order walk and differ only in the test they hand
 * to it.
 */
#include "app/headless/scene_query.h"

#include <functional>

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

// Calls `visit` for every visible node under `node`, in the order they are
// drawn: the children of negative z-order, the node, then the others.
void forEachInDrawOrder(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
  if (!node->isVisible()) return;
  const engine::RefVector<engine::Node>& children = node->getChildren();
  std::size_t i = 0;
  // Relies on children sorted by z-order: with -1, 0, 2 this loop takes the first, then comes the
  // node, then the other two.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    forEachInDrawOrder(children[i], visit);
  visit(node);
  for (; i < children.size(); ++i) forEachInDrawOrder(children[i], visit);
}

engine::Node* findFrontMost(engine::Node* root, const std::function<bool(engine::Node*)>& matches) {
  engine::Node* found = nullptr;
  if (!root) return nullptr;
  forEachInDrawOrder(root, [&](engine::Node* node) {
    // A later match replaces an earlier one, so the walk must run to its end.
    if (matches(node)) found = node;
  });
  return found;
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

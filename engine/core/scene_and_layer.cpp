/*
 * Both init() functions read the director's visible size once and copy it into the node, with the
 * anchor at zero; nothing here follows a later change of that size.
 */
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {

RefPtr<Scene> Scene::create() {
  return createInitialized<Scene>();
}

bool Scene::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

RefPtr<Layer> Layer::create() {
  return createInitialized<Layer>();
}

bool Layer::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

}  // namespace engine

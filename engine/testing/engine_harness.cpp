/*
 * Drives the shared director by hand on a virtual clock, so a test decides when frames run and
 * when input arrives. The constructor resets the director before installing the clock, frame
 * interval and view, and the destructor resets it again. Input passes through the director's
 * queue: the queue variants leave an event waiting there, so several can share one frame, while
 * the others run a frame straight after queueing. The node finders are static searches that use no
 * harness state.
 */
#include "engine/testing/engine_harness.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"

namespace engine::testing {

EngineHarness::EngineHarness() : clock_(std::make_shared<VirtualClock>()) {
  Director& d = director();
  // The reset comes before the settings below, so that they are applied to a cleared director and
  // not on top of what an earlier test left.
  d.reset();
  d.setClock(clock_);
  d.setAnimationInterval(1.0 / 60.0);
  auto view = RenderView::create("test", Size(kDesignWidth, kDesignHeight));
  view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
  d.setRenderView(std::move(view));
}

EngineHarness::~EngineHarness() {
  director().reset();
}

Scene* EngineHarness::runScene(RefPtr<Scene> scene) {
  // Taken before the move, because `scene` can't be relied on afterwards. The returned pointer
  // owns nothing.
  Scene* raw = scene.get();
  director().runWithScene(std::move(scene));
  return raw;
}

Scene* EngineHarness::runEmptyScene() {
  return runScene(Scene::create());
}

void EngineHarness::runFrames(int count) {
  for (int i = 0; i < count; ++i) director().runFrame();
}

void EngineHarness::runSeconds(double seconds) {
  // Rounding absorbs floating-point error: a quotient that lands just under 6 still runs 6 frames,
  // where a bare cast would run 5. At the default interval 0.5 s gives 30 frames, and 0.02 s (1.2
  // intervals) gives 1. Zero or negative times run none.
  runFrames(static_cast<int>(std::lround(seconds / director().getAnimationInterval())));
}

void EngineHarness::touchDown(int id, const Vec2& location) {
  queueTouchDown(id, location);
  runFrames(1);
}

void EngineHarness::touchMove(int id, const Vec2& location) {
  queueTouchMove(id, location);
  runFrames(1);
}

void EngineHarness::touchUp(int id, const Vec2& location) {
  queueTouchUp(id, location);
  runFrames(1);
}

void EngineHarness::touchCancel(int id, const Vec2& location) {
  queueTouchCancel(id, location);
  runFrames(1);
}

void EngineHarness::queueTouchDown(int id, const Vec2& location) {
  director().queueTouchBegan(id, location);
}

void EngineHarness::queueTouchMove(int id, const Vec2& location) {
  director().queueTouchMoved(id, location);
}

void EngineHarness::queueTouchUp(int id, const Vec2& location) {
  director().queueTouchEnded(id, location);
}

void EngineHarness::queueTouchCancel(int id, const Vec2& location) {
  director().queueTouchCancelled(id, location);
}

void EngineHarness::keyPress(KeyCode code) {
  director().queueKeyPressed(code);
  runFrames(1);
}

void EngineHarness::keyRelease(KeyCode code) {
  director().queueKeyReleased(code);
  runFrames(1);
}

Node* EngineHarness::findNodeByName(Node* root, std::string_view name) {
  if (!root) return nullptr;
  // The root is tested before its children, and the first child subtree with a match ends the
  // search, so among duplicate names the earliest in this order wins.
  if (root->getName() == name) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNodeByName(child, name)) return found;
  }
  return nullptr;
}

Node* EngineHarness::findNodeByTag(Node* root, int tag) {
  if (!root) return nullptr;
  if (root->getTag() == tag) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNodeByTag(child, tag)) return found;
  }
  return nullptr;
}

}  // namespace engine::testing

#include "game/panels/physical_shortage_layer.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"

engine::RefPtr<PhysicalShortageLayer> PhysicalShortageLayer::create() {
  return engine::createInitialized<PhysicalShortageLayer>();
}

bool PhysicalShortageLayer::init() {
  if (!Layer::init()) return false;
  // Modal: every touch is claimed here and goes no further.
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener =
      engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

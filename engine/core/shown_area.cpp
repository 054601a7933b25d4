#include "engine/core/shown_area.h"

#include "engine/core/director.h"

namespace engine {

std::optional<Rect> shownArea() {
  const Director* director = Director::getInstance();
  if (!director->getRenderView()) return std::nullopt;
  return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

}  // namespace engine

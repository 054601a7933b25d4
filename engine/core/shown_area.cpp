/*
 * Asks the director's render view afresh on every call, keeping nothing, so callers get the
 * current rectangle.
 */
#include "engine/core/shown_area.h"

#include "engine/core/director.h"
#include "engine/core/render_view.h"

namespace engine {

std::optional<Rect> shownArea() {
  const RenderView* view = Director::getInstance()->getRenderView();
  if (!view) return std::nullopt;
  return Rect(view->getVisibleOrigin(), view->getVisibleSize());
}

}  // namespace engine

/*
 * Switches a loaded layout between its keyboard and touch captions by one global flag; widgets the
 * layout lacks are skipped, so any screen may pass.
 */
#include "game/shell/key_hints.h"

#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"

bool showKeyHints = true;

void applyKeyHints(engine::Node& layout) {
  for (const char* name : {"Text_keys", "Panel_keys"}) {
    if (auto* keys = engine::ui::findWidgetAs<engine::ui::Widget>(&layout, name))
      keys->setVisible(showKeyHints);
  }
  if (auto* touch = engine::ui::findWidgetAs<engine::ui::Widget>(&layout, "Panel_touch"))
    touch->setVisible(!showKeyHints);
}

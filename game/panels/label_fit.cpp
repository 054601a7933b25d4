/*
 * Turns the space between a label's left edge and a limit on its right into a maximum width.
 */
#include "game/panels/label_fit.h"

#include "engine/core/node.h"
#include "engine/ui/text_atlas.h"

void fitLabelBefore(engine::ui::TextAtlas& label, const engine::Node* next) {
  if (!next || label.getParent() != next->getParent()) return;
  fitLabelBefore(label, next->getBoundingBox().getMinX());
}

void fitLabelBefore(engine::ui::TextAtlas& label, float right) {
  // A left edge at 10 and a limit of 100 leave 86.
  const float room = right - label.getBoundingBox().getMinX() - kLabelGapPoints;
  if (room > 0) label.setMaxWidth(room);
}

/*
 * Builds the help page from its layout, then waits for one button whose release restarts play and
 * removes the page.
 */
#include "game/panels/help_layer.h"

#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/shell/bg_music.h"
#include "game/shell/key_hints.h"

using engine::ui::Widget;

engine::RefPtr<HelpLayer> HelpLayer::create() {
  return engine::createInitialized<HelpLayer>();
}

bool HelpLayer::init() {
  if (!Layer::init()) return false;
  return addHelpBar();
}

bool HelpLayer::addHelpBar() {
  Widget* layout = addPanelLayout(*this, "ui/bangzhu/bangzhu.ExportJson");
  // Must precede applyKeyHints, which dereferences the layout; false passes out through init.
  if (!layout) return false;
  applyKeyHints(*layout);
  bindButton(this, layout, "Button_3", &HelpLayer::cancelButtonCallBack);
  return true;
}

void HelpLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  // A tap also reports its beginning, which would otherwise close the page on finger-down.
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  resumeGameLoop();
  closePanel(kHelpTag);
}

/*
 * Builds a panel with two buttons, then either swaps it for the shop or closes it. A layout that
 * cannot be read fails init. Both handlers wait for the ended touch and remove the panel through
 * its tag in the battle scene.
 */
#include "game/panels/coin_shortage_layer.h"

#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/panels/pay_layer.h"
#include "game/shell/bg_music.h"

using engine::ui::Widget;

engine::RefPtr<CoinShortageLayer> CoinShortageLayer::create() {
  return engine::createInitialized<CoinShortageLayer>();
}

bool CoinShortageLayer::init() {
  if (!Layer::init()) return false;
  return addCoinShortageBar();
}

bool CoinShortageLayer::addCoinShortageBar() {
  Widget* layout = addPanelLayout(*this, "ui/jinbibuzu/jinbibuzu.ExportJson");
  if (!layout) return false;
  bindButton(this, layout, "Button_3", &CoinShortageLayer::buyButtonCallBack);
  bindButton(this, layout, "Button_5", &CoinShortageLayer::cancelButtonCallBack);
  return true;
}

void CoinShortageLayer::buyButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  engine::RefPtr<PayLayer> shop = PayLayer::create();
  // If the shop cannot be built, this panel stays, so its cancel button can still resume the
  // paused loop.
  if (!shop) return;
  openPanel(shop, kPayTag);
  closePanel(kCoinShortageTag);
}

void CoinShortageLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  closePanel(kCoinShortageTag);
  resumeGameLoop();
}

/*
 * Turns a press on one of the purchase buttons into a numbered request to the host. addPayBar
 * pairs button names with handlers by index, each handler passes its number to buy, and buy sends
 * the request text. No coin count is touched here. Closing looks at which other panels are open to
 * decide whether play goes on.
 */
#include "game/panels/pay_layer.h"

#include <string>

#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/shell/bg_music.h"
#include "game/shell/host_activity.h"

using engine::ui::Widget;

namespace {

using Handler = void (PayLayer::*)(engine::Ref*, Widget::TouchEventType);

// The order must match kBuyButtons, because addPayBar joins the two arrays by index; a swapped
// entry would request another purchase than the button pressed.
constexpr Handler kBuyHandlers[13] = {
    &PayLayer::buyButtonCallBack1,  &PayLayer::buyButtonCallBack2,  &PayLayer::buyButtonCallBack3,
    &PayLayer::buyButtonCallBack4,  &PayLayer::buyButtonCallBack5,  &PayLayer::buyButtonCallBack6,
    &PayLayer::buyButtonCallBack7,  &PayLayer::buyButtonCallBack8,  &PayLayer::buyButtonCallBack9,
    &PayLayer::buyButtonCallBack10, &PayLayer::buyButtonCallBack11, &PayLayer::buyButtonCallBack12,
    &PayLayer::buyButtonCallBack13};

}  // namespace

engine::RefPtr<PayLayer> PayLayer::create() {
  return engine::createInitialized<PayLayer>();
}

bool PayLayer::init() {
  if (!Layer::init()) return false;
  return addPayBar();
}

bool PayLayer::addPayBar() {
  Widget* layout = addPanelLayout(*this, "ui/goumai/goumai_1.ExportJson");
  if (!layout) return false;
  bindButton(this, layout, "Button_4", &PayLayer::cancelButtonCallBack);
  // Index 4, for example, binds "Button_16" to buyButtonCallBack5, which ends in "pay5". A name
  // the layout does not have is skipped without failing the panel.
  for (int i = 0; i < 13; ++i) bindButton(this, layout, kBuyButtons[i], kBuyHandlers[i]);
  return true;
}

// The ended-touch test sits here, so the numbered handlers can forward every touch event
// unfiltered and one press still makes one request.
void PayLayer::buy(int purchase, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  // The shop stays open and nothing changes until the host credits coins.
  callHostActivity("pay" + std::to_string(purchase));
}

void PayLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  closePanel(kPayTag);
  // When the shop replaced the coin-shortage panel over the upgrade panel, that panel is still
  // open, so the loop stays paused and its own close button resumes it.
  if (!isPanelOpen(kReplaceMapTag) && !isPanelOpen(kPeopleUpgradeTag)) resumeGameLoop();
}

// A bound handler receives only the sender and the touch type, so each purchase has its own method
// to supply the number.
void PayLayer::buyButtonCallBack1(engine::Ref*, Widget::TouchEventType type) {
  buy(1, type);
}
void PayLayer::buyButtonCallBack2(engine::Ref*, Widget::TouchEventType type) {
  buy(2, type);
}
void PayLayer::buyButtonCallBack3(engine::Ref*, Widget::TouchEventType type) {
  buy(3, type);
}
void PayLayer::buyButtonCallBack4(engine::Ref*, Widget::TouchEventType type) {
  buy(4, type);
}
void PayLayer::buyButtonCallBack5(engine::Ref*, Widget::TouchEventType type) {
  buy(5, type);
}
void PayLayer::buyButtonCallBack6(engine::Ref*, Widget::TouchEventType type) {
  buy(6, type);
}
void PayLayer::buyButtonCallBack7(engine::Ref*, Widget::TouchEventType type) {
  buy(7, type);
}
void PayLayer::buyButtonCallBack8(engine::Ref*, Widget::TouchEventType type) {
  buy(8, type);
}
void PayLayer::buyButtonCallBack9(engine::Ref*, Widget::TouchEventType type) {
  buy(9, type);
}
void PayLayer::buyButtonCallBack10(engine::Ref*, Widget::TouchEventType type) {
  buy(10, type);
}
void PayLayer::buyButtonCallBack11(engine::Ref*, Widget::TouchEventType type) {
  buy(11, type);
}
void PayLayer::buyButtonCallBack12(engine::Ref*, Widget::TouchEventType type) {
  buy(12, type);
}
void PayLayer::buyButtonCallBack13(engine::Ref*, Widget::TouchEventType type) {
  buy(13, type);
}

/*
 * Connects the pause menu's five buttons to what they start. Three of them hand over to another
 * panel through replaceMenuBy, which leaves the game loop paused; cancel restarts the loop, and
 * quit saves and then calls the host. The menu keeps no state of its own, and the progress it
 * saves belongs to the battle's player.
 */
#include "game/panels/setting_menu_layer.h"

#include "game/battle/hello_world.h"
#include "game/panels/help_layer.h"
#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/panels/people_upgrade_layer.h"
#include "game/panels/replace_map_layer.h"
#include "game/shell/bg_music.h"
#include "game/shell/host_activity.h"

using engine::ui::Widget;

namespace {

// The new panel goes on before the menu takes itself off; a panel that
// cannot be built leaves the menu open, so the player can still resume.
void replaceMenuBy(const engine::RefPtr<engine::Node>& panel, int tag) {
  if (!panel) return;
  openPanel(panel, tag);
  closePanel(kSettingMenuTag);
}

}  // namespace

engine::RefPtr<SettingMenuLayer> SettingMenuLayer::create() {
  return engine::createInitialized<SettingMenuLayer>();
}

bool SettingMenuLayer::init() {
  if (!Layer::init()) return false;
  return addSettingMenuBar();
}

bool SettingMenuLayer::addSettingMenuBar() {
  Widget* layout = addPanelLayout(*this, "ui/caidan/caidan.ExportJson");
  // A failure here makes init fail and create return null, which the HUD's pause handler checks
  // before it pauses the game.
  if (!layout) return false;
  bindButton(this, layout, "Button_3", &SettingMenuLayer::peopleUpgradeButtonCallBack);
  bindButton(this, layout, "Button_4", &SettingMenuLayer::replaceMapButtonCallBack);
  bindButton(this, layout, "Button_5", &SettingMenuLayer::quitGameButtonCallBack);
  bindButton(this, layout, "Button_6", &SettingMenuLayer::helpButtonCallBack);
  bindButton(this, layout, "Button_7", &SettingMenuLayer::cancelButtonCallBack);
  return true;
}

void SettingMenuLayer::peopleUpgradeButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  replaceMenuBy(PeopleUpgradeLayer::create(), kPeopleUpgradeTag);
}

void SettingMenuLayer::replaceMapButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  replaceMenuBy(ReplaceMapLayer::create(), kReplaceMapTag);
}

void SettingMenuLayer::helpButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  replaceMenuBy(HelpLayer::create(), kHelpTag);
}

void SettingMenuLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  // Undoes the pause made when the HUD opened this menu. The three panel buttons leave this call
  // out because their panels run paused; ReplaceMapLayer, for one, resumes the loop itself when
  // cancelled.
  resumeGameLoop();
  closePanel(kSettingMenuTag);
}

void SettingMenuLayer::quitGameButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  if (HelloWorld* battle = HelloWorld::single) {
    // The two saves write separate sets of keys and each flushes, so both are needed to store
    // everything. Without a battle nothing is saved, but the host is still asked.
    battle->player.saveMap();
    battle->player.saveHeroData();
  }
  // Leaving is the host's business: without a host the menu stays, paused.
  callHostActivity("exitGame1");
}

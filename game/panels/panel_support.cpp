/*
 * Shared helpers through which the panels load layouts, enter and leave the battle scene, and
 * refresh coin counters. Panels are held as children of HelloWorld::single and found again by tag,
 * so no separate list of open panels is kept. The coin helpers read the count from the battle's
 * player record at the moment of the call.
 */
#include "game/panels/panel_support.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/ui/text_atlas.h"
#include "game/battle/hello_world.h"
#include "game/panels/panel_tags.h"
#include "game/panels/people_upgrade_layer.h"
#include "game/panels/replace_map_layer.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/bg_music.h"

engine::ui::Widget* addPanelLayout(engine::Node& panel, const std::string& file) {
  const engine::RefPtr<engine::ui::Widget> layout = engine::ui::loadLayout(file);
  if (!layout) return nullptr;
  panel.addChild(layout);
  return layout.get();
}

void openPanel(const engine::RefPtr<engine::Node>& panel, int tag) {
  // A failed create() can be passed straight in, since a null panel is ignored.
  if (!panel || !HelloWorld::single) return;
  HelloWorld::single->addChild(panel, kPanelZOrder, tag);
}

void closePanel(int tag) {
  if (HelloWorld::single) HelloWorld::single->removeChildByTag(tag, true);
}

bool isPanelOpen(int tag) {
  return HelloWorld::single && HelloWorld::single->getChildByTag(tag) != nullptr;
}

void pauseGameLoop() {
  engine::Director::getInstance()->pause();
}

void resumeGameLoop() {
  engine::Director::getInstance()->resume();
}

void playPurchaseSound() {
  if (isBgMusic) playEffectOnce("music/sound/up.wav");
}

void showCoinsOnHud() {
  HelloWorld* battle = HelloWorld::single;
  // The HUD bar and its counter are checked separately, as either can be absent.
  if (battle && battle->uiBar && battle->uiBar->coinsLabel)
    battle->uiBar->coinsLabel->setString(coinsText(battle->player.coinsNumber));
}

void showCoinsOnOpenPanels() {
  HelloWorld* battle = HelloWorld::single;
  if (!battle) return;
  const std::string text = coinsText(battle->player.coinsNumber);
  // The panel is looked up afresh on each call, so no pointer to a closed one is kept.
  auto* map = battle->getChildByTag<ReplaceMapLayer>(kReplaceMapTag);
  if (map && map->coinsLabel) map->coinsLabel->setString(text);
  auto* upgrade = battle->getChildByTag<PeopleUpgradeLayer>(kPeopleUpgradeTag);
  if (upgrade && upgrade->coinsLabel) upgrade->coinsLabel->setString(text);
}

std::string intText(int value) {
  // The longest 32-bit value, -2147483648, needs 11 characters and the terminator, so 16 is
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

void showUnlockedLook(engine::Ref* button, const char* normal, const char* pressed) {
  // Handlers pass their sender as a plain Ref; a null pointer or another kind of object fails the
  // cast and is left alone.
  if (auto* b = dynamic_cast<engine::ui::Button*>(button))
    b->loadTextures(normal, pressed, "", engine::ui::TextureResType::PLIST);
}

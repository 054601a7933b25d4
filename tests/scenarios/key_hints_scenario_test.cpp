// The keys the title and the help page name: shown where there is a keyboard,
// and the help page's finger-only lines where there is none.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_atlas.h"
#include "game/shell/key_hints.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

engine::Node* running() {
  return engine::Director::getInstance()->getRunningScene();
}

bool shown(engine::Node* root, const char* name) {
  auto* w = engine::ui::findWidgetAs<engine::ui::Widget>(root, name);
  EXPECT_NE(w, nullptr) << name;
  return w && w->isVisible();
}

TEST(KeyHintsScenario, TheTitleAndTheHelpPageNameKeysOnlyWhereThereIsAKeyboard) {
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "touch only");
    showKeyHints = keyboard;
    Scenario game;
    game.run({"wait 0.5"});
    EXPECT_EQ(shown(running(), "Text_keys"), keyboard);
    const auto* hint = engine::ui::findWidgetAs<engine::ui::TextAtlas>(running(), "Text_keys");
    ASSERT_NE(hint, nullptr);
    // Escape backs out; nothing here quits (a page cannot).
    EXPECT_NE(hint->getString().find("Esc"), std::string::npos);
    EXPECT_EQ(hint->getString().find("quit"), std::string::npos);

    enterBattle(game);
    game.run({"tap Button_12", "tap 130/Button_6"});
    engine::Node* help = HelloWorld::single->getChildByTag(136);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(shown(help, "Panel_keys"), keyboard);
    EXPECT_EQ(shown(help, "Panel_touch"), !keyboard);
  }
  showKeyHints = true;
}

}  // namespace

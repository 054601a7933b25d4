// Escape on the real game, through the desktop's input: it backs out one
// step, pressing the buttons the layouts tag as each panel's way out.
#include <gtest/gtest.h>

#include <variant>

#include "app/play_aid.h"
#include "app/sdl/sdl_input.h"
#include "engine/core/director.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "tests/scenarios/panel_scenario.h"

namespace {

using namespace panel_scenario;

class EscapeScenario : public ::testing::Test {
 protected:
  // Escape pressed and released as the desktop session hands it on, a frame each.
  void escape() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_ESCAPE;
      for (const desktop::InputCommand& command : input.translate(e, *view)) {
        auto* director = engine::Director::getInstance();
        if (const auto* touch = std::get_if<desktop::TouchInput>(&command)) {
          director->queueTouches(touch->code, {touch->point});
        } else {
          const auto& key = std::get<desktop::KeyInput>(command);
          key.pressed ? director->queueKeyPressed(key.code) : director->queueKeyReleased(key.code);
        }
      }
      game.frames(1);
    }
  }

  Scenario game{withStore({{"coinsNumber", 0}})};
  engine::RefPtr<engine::RenderView> view = [] {
    auto v = engine::RenderView::create("My Game", engine::Size(960, 540));
    v->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::ExactFit);
    v->setFrameSize(960, 540);
    return v;
  }();
  desktop::SdlInput input{[] {
    return static_cast<engine::Node*>(engine::Director::getInstance()->getRunningScene());
  }};
};

TEST_F(EscapeScenario, PausesThenBacksOutOfEachPanelTheFrontOneFirst) {
  enterBattle(game);
  const rapidjson::Document start = game.state();
  escape();  // in battle: the pause menu
  EXPECT_EQ(panels(game.state()), std::vector<int>{130});
  EXPECT_TRUE(gamePaused(game.state()));
  escape();  // its resume
  EXPECT_TRUE(panels(game.state()).empty());
  EXPECT_FALSE(gamePaused(game.state()));

  // Each panel's way out: the hero panel with the coin shortage over it
  // (no coins), then the others one by one.
  game.run({"tap Button_12", "tap 130/Button_3", "tap 133/Button_9_0"});
  EXPECT_EQ(panels(game.state()), (std::vector<int>{133, 134}));
  escape();
  EXPECT_EQ(panels(game.state()), std::vector<int>{133});
  escape();
  EXPECT_TRUE(panels(game.state()).empty());
  const struct {
    const char* open;
    int tag;
  } others[] = {{"tap 130/Button_4", 132}, {"tap 130/Button_6", 136}};
  for (const auto& o : others) {
    game.run({"tap Button_12", o.open});
    EXPECT_EQ(panels(game.state()), std::vector<int>{o.tag});
    escape();
    EXPECT_TRUE(panels(game.state()).empty()) << o.tag;
    EXPECT_FALSE(gamePaused(game.state())) << o.tag;
  }
  game.run({"tap Button_5"});
  EXPECT_EQ(panels(game.state()), std::vector<int>{137});
  escape();
  EXPECT_TRUE(panels(game.state()).empty());
  // Nothing was bought and nobody left.
  EXPECT_TRUE(hostCallsSince(start, game.state()).empty());
  EXPECT_EQ(game.runner().sceneName(), "battle");
}

// F2's automatic player leaves the panels it did not open to the player, so
// Escape backs out while it plays just as without it.
TEST_F(EscapeScenario, BacksOutTheSameWhileTheAutomaticPlayerPlays) {
  GamePlayAid aid(1);
  ASSERT_TRUE(aid.keyDown(SDLK_F2));
  const auto play = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      for (const desktop::InputCommand& command : aid.beforeFrame()) {
        const auto& touch = std::get<desktop::TouchInput>(command);
        engine::Director::getInstance()->queueTouches(touch.code, {touch.point});
      }
      game.frames(1);
    }
  };
  play(10);
  ASSERT_EQ(game.runner().sceneName(), "battle");
  escape();
  play(2);
  EXPECT_EQ(panels(game.state()), std::vector<int>{130});
  EXPECT_TRUE(gamePaused(game.state()));
  escape();
  play(1);
  EXPECT_TRUE(panels(game.state()).empty());
  EXPECT_FALSE(gamePaused(game.state()));
}

TEST_F(EscapeScenario, OnTheTitleItAsksTheHostToLeave) {
  game.run({"wait 0.5"});
  const rapidjson::Document before = game.state();
  escape();
  EXPECT_EQ(hostCallsSince(before, game.state()),
            (std::vector<std::string>{"getInstance", "exitGame2"}));
}

}  // namespace

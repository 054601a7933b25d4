// The desktop game's aids on their keys: F2 the automatic player with its
// mark, F1 the collision shapes.
#include "app/play_aid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/ui/layout_loader.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"
#include "game/panels/ui_bar_layer.h"
#include "tests/scenarios/scenario.h"

namespace {

// The mark's colour.
std::size_t markVertices(const engine::DrawList& list) {
  std::size_t count = 0;
  for (const engine::DrawCommand& command : list.commands()) {
    for (const engine::DrawVertex& v : command.vertices)
      count += !command.texture && v.r == 255 && v.g == 230 && v.b == 40;
  }
  return count;
}

TEST(PlayAid, F2HandsTheGameToTheAutomaticPlayerAndBack) {
  Scenario game;
  GamePlayAid aid(1);
  const auto play = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      // As the desktop session does with everything the aid gives it.
      for (const desktop::InputCommand& command : aid.beforeFrame()) {
        const auto& touch = std::get<desktop::TouchInput>(command);
        engine::Director::getInstance()->queueTouches(touch.code, {touch.point});
      }
      game.frames(1);
    }
  };
  EXPECT_FALSE(aid.keyDown(SDLK_j));
  play(2);
  EXPECT_EQ(game.runner().sceneName(), "title");
  engine::DrawList list;
  aid.drawOver(list);
  EXPECT_EQ(markVertices(list), 0u);

  ASSERT_TRUE(aid.keyDown(SDLK_F2));
  EXPECT_TRUE(aid.autoplayOn());
  play(10);
  EXPECT_EQ(game.runner().sceneName(), "battle");
  auto* rocker = HelloWorld::single->getChildByTag<GRocker>(kRockerTag);
  ASSERT_NE(rocker, nullptr);
  EXPECT_NE(HelloWorld::single->hero->getPosition(), engine::Vec2(480.0f, 270.0f));
  // "AUTO": four letters of 3, 3, 2 and 4 strokes, two triangles each.
  list.clear();
  aid.drawOver(list);
  EXPECT_EQ(markVertices(list), 12u * 6u);

  // Where it hides nothing: clear of every HUD control and of the hero's
  // bars, whichever side of the screen the hero walks at the field's edge.
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const engine::DrawCommand& command : list.commands()) {
    for (const engine::DrawVertex& v : command.vertices) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      bottom = std::min(bottom, v.y), top = std::max(top, v.y);
    }
  }
  const engine::Rect mark(left, bottom, right - left, top - bottom);
  for (const char* name :
       {"Button_8", "Button_7", "Button_5", "Button_12", "Button_10", "Button_13", "Image_12"}) {
    const auto* widget =
        engine::ui::findWidgetAs<engine::Node>(HelloWorld::single->uiBar.get(), name);
    ASSERT_NE(widget, nullptr) << name;
    const engine::Rect box = widget->getBoundingBox();
    EXPECT_FALSE(box.intersectsRect(mark)) << name;
  }
  EXPECT_GT(bottom, 480.0f) << "in the HUD's top band, above the hero and its bars";

  // Given back while it holds the stick: the fingers are lifted and the
  // mark is gone.
  for (int frame = 0; frame < 600 && !rocker->isActive; ++frame) play(1.0 / 60);
  ASSERT_TRUE(rocker->isActive);
  ASSERT_TRUE(aid.keyDown(SDLK_F2));
  play(0.1);
  EXPECT_FALSE(rocker->isActive);
  list.clear();
  aid.drawOver(list);
  EXPECT_EQ(markVertices(list), 0u);
}

TEST(PlayAid, F1ShowsTheShapesAndTakesTheirObserverOffAgain) {
  Scenario game;
  game.run({"tap Button_2", "wait-for-scene battle"});
  GamePlayAid aid(1);
  ASSERT_TRUE(aid.keyDown(SDLK_F1));
  EXPECT_TRUE(aid.shapesOn());
  EXPECT_TRUE(aid.beforeFrame().empty());
  EXPECT_TRUE(HelloWorld::single->hitTestObserver);
  engine::DrawList list;
  aid.drawOver(list);
  EXPECT_FALSE(list.empty());

  ASSERT_TRUE(aid.keyDown(SDLK_F1));
  EXPECT_FALSE(HelloWorld::single->hitTestObserver);
  list.clear();
  aid.drawOver(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace

// The collision shapes drawn over the frame: what they show, and that
// drawing them changes nothing of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/headless/headless_runner.h"
#include "app/overlay/shape_overlay.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "tests/scenarios/scenario.h"
#include "tests/support/temp_folder.h"

namespace {

// The vertices of `list` drawn in the colour (r, g, b).
std::vector<engine::Vec2> verticesOfColour(const engine::DrawList& list, int r, int g, int b) {
  std::vector<engine::Vec2> found;
  for (const engine::DrawCommand& command : list.commands()) {
    for (const engine::DrawVertex& v : command.vertices) {
      if (!command.texture && v.r == r && v.g == g && v.b == b) found.emplace_back(v.x, v.y);
    }
  }
  return found;
}

TEST(DebugShapes, ShowBodiesAndEachTestedPolygonForAFewTenthsOfASecond) {
  Scenario game;
  game.run({"tap Button_2", "wait-for-scene battle", "joystick 0 1"});
  overlay::ShapeOverlay shapes;
  shapes.watch();
  HelloWorld& world = *HelloWorld::single;
  ASSERT_TRUE(world.hitTestObserver);

  // What the combat code reports: a square of the map, hit; another, missed.
  const engine::Vec2 mapAt = world.tileMap->getPosition();
  world.hitTestObserver({{1000, 300}, {1040, 300}, {1040, 340}, {1000, 340}}, true);
  world.hitTestObserver({{1100, 300}, {1140, 300}, {1140, 340}, {1100, 340}}, false);
  engine::DrawList list;
  shapes.draw(list);
  const std::vector<engine::Vec2> red = verticesOfColour(list, 255, 40, 40);
  const std::vector<engine::Vec2> yellow = verticesOfColour(list, 255, 230, 40);
  // Four edges of two triangles each.
  ASSERT_EQ(red.size(), 24u);
  ASSERT_EQ(yellow.size(), 24u);
  // On screen where the map shows that square (the lines stick out by half
  // their 2.5-point width).
  for (const engine::Vec2& v : red) {
    EXPECT_GE(v.x, 1000 + mapAt.x - 1.25f);
    EXPECT_LE(v.x, 1040 + mapAt.x + 1.25f);
    EXPECT_GE(v.y, 300 + mapAt.y - 1.25f);
    EXPECT_LE(v.y, 340 + mapAt.y + 1.25f);
  }
  // The hero's body, around the hero's place on screen.
  const std::vector<engine::Vec2> hero = verticesOfColour(list, 80, 255, 120);
  ASSERT_FALSE(hero.empty());
  const engine::Vec2 heroOnScreen = world.hero->getPosition() + mapAt;
  for (const engine::Vec2& v : hero) EXPECT_LT(v.distance(heroOnScreen), 300.0f);
  // Every enemy's body: white outlines, one quad of 24 vertices each.
  EXPECT_EQ(verticesOfColour(list, 255, 255, 255).size(), 24u * world.enemyVect.size());

  // 0.3 s later the tested polygons are gone; the bodies stay.
  game.run({"wait 0.25"});
  list.clear();
  shapes.draw(list);
  EXPECT_EQ(verticesOfColour(list, 255, 40, 40).size(), 24u);
  game.run({"wait 0.1"});
  list.clear();
  shapes.draw(list);
  EXPECT_TRUE(verticesOfColour(list, 255, 40, 40).empty());
  EXPECT_TRUE(verticesOfColour(list, 255, 230, 40).empty());
  EXPECT_FALSE(verticesOfColour(list, 80, 255, 120).empty());

  shapes.stop();
  EXPECT_FALSE(world.hitTestObserver);
}

// Counts the readings of the clock it stands in for.
class CountingClock final : public engine::Clock {
 public:
  explicit CountingClock(const engine::Clock& real) : real_(real) {}
  engine::WallTime now() const override {
    ++readings;
    return real_.now();
  }
  mutable int readings = 0;

 private:
  const engine::Clock& real_;
};

// A replay gives the game back its clock readings in the order they were
// taken: a reading of the player's or the overlay's would shift the game's.
TEST(DebugShapes, TheOverlayAndThePlayerReadNoClock) {
  Scenario game;
  game.run({"tap Button_2", "wait-for-scene battle", "wait 1"});
  engine::Director* director = engine::Director::getInstance();
  engine::Clock* real = director->getClock();
  auto counting = std::make_shared<CountingClock>(*real);
  director->setClock(counting);
  overlay::ShapeOverlay shapes;
  autoplay::AutoPlayer player(1);
  engine::DrawList list;
  for (int i = 0; i < 10; ++i) {
    player.beforeFrame();
    shapes.watch();
    HelloWorld::single->hitTestObserver({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    shapes.draw(list);
  }
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(counting->readings, 0);
  // The runner keeps its own clock alive; it goes back in place.
  director->setClock(std::shared_ptr<engine::Clock>(real, [](engine::Clock*) {}));
}

TEST(DebugShapes, DrawingThemChangesNothingOfTheGame) {
  TempFolder folder;
  const auto play = [&folder](bool shapes) {
    runner::RunnerOptions options;
    options.autoplay = true;
    options.seed = 4;
    options.debugShapes = shapes;
    options.screenshotFolder = folder.file(shapes ? "with" : "without");
    options.screenshotEverySeconds = 1.0;
    Scenario game(options);
    game.run({"wait 12"});
    return game.runner().stateJson();
  };
  const std::string without = play(false);
  EXPECT_EQ(play(true), without);
}

}  // namespace

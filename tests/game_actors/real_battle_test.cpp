#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/headless/headless_runner.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"

namespace {

// The real game on the built asset tree: the actors must find every frame
// they name, and the ticks must steer, scroll and spawn in the assembled scene.
class RealBattleTest : public ::testing::Test {
 protected:
  RealBattleTest() : game(makeOptions()) {}

  static runner::RunnerOptions makeOptions() {
    runner::RunnerOptions options;
    options.assetDir = ACTORS_ASSET_DIR;
    options.seed = 3;
    return options;
  }
  void run(const std::string& line) {
    const runner::Outcome outcome = game.runLine(line);
    ASSERT_TRUE(outcome.ok()) << line << ": " << outcome.message;
  }

  runner::HeadlessRunner game;
};

TEST_F(RealBattleTest, TheActorsPlayOnTheRealField) {
  run("tap Button_2");
  run("wait-for-scene battle 10");
  HelloWorld* world = HelloWorld::single;
  ASSERT_NE(world, nullptr);
  Hero& hero = *world->hero;
  EXPECT_EQ(hero.getPosition(), engine::Vec2(480.0f, 270.0f));
  // The field the border and the culling assume.
  const engine::Size tiles = world->tileMap->getMapSize();
  const engine::Size tile = world->tileMap->getTileSize();
  EXPECT_EQ(tiles.width * tile.width, 2880.0f);
  EXPECT_EQ(tiles.height * tile.height, 1620.0f);

  run("joystick 0 3");
  EXPECT_GT(hero.getPositionX(), 1200.0f);
  EXPECT_EQ(world->tileMap->getPositionX(), 480.0f - std::trunc(hero.getPositionX()));
  EXPECT_EQ(hero.getState(), IDLE);
  EXPECT_NE(hero.getSpriteFrame(), nullptr);

  run("joystick 100 2.5");
  run("wait 4");
  ASSERT_EQ(world->player.mapNumber, 1);
  EXPECT_EQ(world->npc16Vect.size(), 1u);
  EXPECT_GE(world->enemyVect.size(), 80u);
  for (GEnemy* enemy : world->enemyVect) {
    EXPECT_TRUE(enemy->kind == 1 || enemy->kind == 3 || enemy->kind == 4 || enemy->kind == 5);
    EXPECT_NE(enemy->getSpriteFrame(), nullptr) << enemy->spriteName << " shows nothing";
    // Depth is refreshed every 0.03 s; between ticks an enemy walks a few points.
    EXPECT_NEAR(enemy->getLocalZOrder(), -enemy->getPositionY(), 6.0f);
  }
  for (GEnemy* enemy : world->npc16Vect) EXPECT_NE(enemy->getSpriteFrame(), nullptr);
  auto* rocker = world->getChildByTag<GRocker>(111);
  ASSERT_NE(rocker, nullptr);
  EXPECT_NE(rocker->baseSprite->getSpriteFrame(), nullptr);
  EXPECT_NE(rocker->knobSprite->getSpriteFrame(), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/headless/headless_runner.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/collision/collision_file_cache.h"
#include "game/collision/polygon_collision.h"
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
  auto* rocker = world->getChildByTag<GRocker>(kRockerTag);
  ASSERT_NE(rocker, nullptr);
  EXPECT_NE(rocker->baseSprite->getSpriteFrame(), nullptr);
  EXPECT_NE(rocker->knobSprite->getSpriteFrame(), nullptr);
}

// The shipped collision data answers every request the game makes.
TEST_F(RealBattleTest, TheCollisionDataHoldsEveryPolygonTheGameAsksFor) {
  run("tap Button_2");
  run("wait-for-scene battle 10");
  ::testing::internal::CaptureStderr();
  for (int hero = 1; hero <= 3; ++hero) {
    EXPECT_TRUE(PolygonCollision::getHeroPolygon(hero).found) << hero;
    EXPECT_TRUE(PolygonCollision::getHeroSkillAttackPolygon(hero).found) << hero;
    for (int dir = 0; dir < 8; ++dir) {
      for (int step = 1; step <= 5; ++step) {
        EXPECT_TRUE(
            PolygonCollision::getHeroNormalAttackPolygon(hero, static_cast<DIR>(dir), step).found)
            << hero << " " << dir << " " << step;
      }
    }
  }
  for (int kind = 1; kind <= 16; ++kind) {
    // Only its kind and facing matter here (a map loads only its own kinds' frames).
    auto enemy = engine::makeRef<GEnemy>();
    enemy->kind = kind;
    EXPECT_TRUE(PolygonCollision::getEnemyPolygon(enemy.get()).found) << kind;
    if (kind != 2 && kind != 12) continue;
    for (int dir = 0; dir < 8; ++dir) {
      enemy->dir = static_cast<DIR>(dir);
      EXPECT_TRUE(PolygonCollision::getEnemyAttackPolygon(enemy.get()).found) << kind;
    }
  }
  auto file = loadCollisionFile("hero/hero_collision.json");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(file->bulletPoints(1).size(), 5u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Each hero's attack and skill on the real assets: every frame, sound and
// polygon they name is there (nothing is reported missing).
TEST(RealCombatTest, EveryHerosAttackAndSkillFindEverythingTheyName) {
  for (int hero = 1; hero <= 3; ++hero) {
    runner::RunnerOptions options;
    options.assetDir = ACTORS_ASSET_DIR;
    options.presets.push_back({"heroID", hero});
    runner::HeadlessRunner game(options);
    ::testing::internal::CaptureStderr();
    for (const char* line : {"tap Button_2", "wait-for-scene battle 10", "tap-tag 112", "wait 1.6",
                             "tap-tag 112", "wait 0.2", "tap Button_13", "wait 5"}) {
      const runner::Outcome outcome = game.runLine(line);
      ASSERT_TRUE(outcome.ok()) << line << ": " << outcome.message;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "hero " << hero;
    EXPECT_EQ(HelloWorld::single->stats.skillsUsed, 1) << "hero " << hero;
    EXPECT_EQ(HelloWorld::single->stats.bloodSpent, 20) << "hero " << hero;
  }
}

}  // namespace

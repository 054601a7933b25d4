#pragma once

// The battle layer put together from its parts, as the tests and the
// benchmarks of the battle's ticks use it.

#include "engine/core/director.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/resources/tmx_reader.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"

/// A battle layer, made HelloWorld::single, with the field's tile map (30 × 15
/// tiles of 96 × 108 points, no tiles drawn) tagged kTileMapTag and hero 1 at
/// `heroAt` on it, z-order `heroZOrder`, tagged kHeroTag. The hero's frames
/// must be cached. Nothing runs yet and nothing is scheduled.
inline engine::RefPtr<HelloWorld> assembleBattleLayer(engine::Vec2 heroAt, int heroZOrder) {
  engine::RefPtr<HelloWorld> battle = engine::makeRef<HelloWorld>();
  battle->engine::Layer::init();
  HelloWorld::single = battle.get();
  battle->visibleSize = engine::Director::getInstance()->getVisibleSize();
  engine::TmxMapData field;
  field.width = 30;
  field.height = 15;
  field.tileWidth = static_cast<int>(kFieldWidth) / field.width;
  field.tileHeight = static_cast<int>(kFieldHeight) / field.height;
  battle->tileMap = engine::TMXTiledMap::createWithData(field, "");
  battle->addChild(battle->tileMap, 0, kTileMapTag);
  battle->hero = Hero::create(1);
  battle->hero->setPosition(heroAt);
  battle->tileMap->addChild(battle->hero, heroZOrder, kHeroTag);
  return battle;
}

// The battle scene's movement tick: joystick steering, depth order, the
// camera that moves the tile map, and the field's border.

#include "engine/core/director.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/enemy_wander.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/depth_order.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"

namespace {

void setDepth(engine::Node* node, int z) {
  if (node) node->setLocalZOrder(z);
}

void sortEnemies(const engine::RefVector<GEnemy>& enemies) {
  for (GEnemy* enemy : enemies) {
    const int z = depthForY(enemy->getPositionY());
    enemy->setLocalZOrder(z);
    setDepth(enemy->bloodBarLayer.get(), z);
  }
}

}  // namespace

void HelloWorld::heroMoveUpdate() {
  heroMove();
  sortEnemies(enemyVect);
  if (!npc16Vect.empty()) sortEnemies(npc16Vect);
}

void HelloWorld::heroMove() {
  if (!hero) return;
  auto* rocker = getChildByTag<GRocker>(kRockerTag);
  const STATE state = hero->getState();
  const bool attacking = state == ATTACK || state == SKILL;
  if (rocker && rocker->isActive) {
    hero->moveVec = rocker->getDirection();
    hero->changeDir(rocker->getDir());
    hero->walk();
    setView();
    // Set after the step: a walk that starts from standing shows its
    // animation from the second tick on.
    if (!attacking) hero->setState(WALK);
  } else if (!attacking) {
    hero->setState(IDLE);
    if (hero->lastState != IDLE) hero->stopAllActions();
    hero->idle();
  }
  const int z = depthForY(hero->getPositionY());
  hero->setLocalZOrder(z);
  setDepth(heroBarLayer.get(), z);
}

void HelloWorld::setView() {
  // The camera follows the unclamped position on the tick that crosses the
  // border; the map extent clamps the camera anyway.
  setViewPointByHero();
  limitHeroBorder();
}

void HelloWorld::setViewPointByHero() {
  if (!hero || !tileMap) return;
  const engine::Vec2 p = hero->getPosition();
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  float x = static_cast<float>(static_cast<int>(std::max(p.x, visibleSize.width / 2.0f)));
  float y = static_cast<float>(static_cast<int>(std::max(p.y, visibleSize.height / 2.0f)));
  const engine::Size tiles = tileMap->getMapSize();
  const engine::Size tile = tileMap->getTileSize();
  const float extentWidth = tiles.width * tile.width;
  const float extentHeight = tiles.height * tile.height;
  if (x > extentWidth - window.width / 2.0f) {
    x = static_cast<float>(static_cast<int>(extentWidth - window.width / 2.0f));
  }
  if (y > extentHeight - window.height / 2.0f) {
    y = static_cast<float>(static_cast<int>(extentHeight - window.height / 2.0f));
  }
  tileMap->setPosition(window.width / 2.0f - x, window.height / 2.0f - y);
}

void HelloWorld::limitHeroBorder() {
  if (!hero) return;
  const engine::Size size = hero->getContentSize();
  const float w = size.width;
  const float h = size.height;
  engine::Vec2 p = hero->getPosition();
  if (p.x <= w / 8.0f) {
    p.x = w / 8.0f;
  } else if (p.x >= kFieldWidth - w / 8.0f) {
    p.x = kFieldWidth - w / 8.0f;
  }
  // The top margin is a quarter of the height, the other three an eighth.
  if (p.y <= h / 8.0f) {
    p.y = h / 8.0f;
  } else if (p.y >= kFieldHeight - h / 4.0f) {
    p.y = kFieldHeight - h / 4.0f;
  }
  hero->setPosition(p);
}

#include "app/overlay/body_shapes.h"

#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"

namespace overlay {

std::vector<engine::Vec2> heroBody(const Hero&) {
  return {};
}
std::vector<engine::Vec2> enemyBody(const GEnemy&) {
  return {};
}
std::vector<engine::Vec2> normalAttackReach(const Hero&) {
  return {};
}

}  // namespace overlay

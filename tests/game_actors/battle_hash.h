/*
 * Boils the state of a battle down to one 64-bit number, so that two runs can be compared by a
 * single value. hashBattle feeds positions, states, draw order and spawn timers into a StateHash,
 * and hashBattleCourse starts a new hash from that result and adds more. Each value is mixed into
 * what came before, so adding, dropping or reordering a call changes the results even for an
 * unchanged battle.
 */
#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"

namespace actors_test {

// FNV-1a over the exact bits of the state, so that any change shows.
class StateHash {
 public:
  // Callers write std::int64_t{...} around smaller integers because a plain int would convert
  // equally well to the float overload, and the call would be ambiguous.
  void add(std::int64_t value) { bytes(&value, sizeof value); }
  // Works on the bits, not the numeric value: 0.0f and -0.0f compare equal but hash differently.
  void add(float value) { bytes(&value, sizeof value); }
  void add(engine::Vec2 v) {
    add(v.x);
    add(v.y);
  }
  std::uint64_t value() const { return hash_; }

 private:
  // Takes the bytes in memory order, so results agree only between machines of the same byte
  // order. The multiplication wraps modulo 2^64.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

inline void addEnemies(StateHash& hash, const engine::RefVector<GEnemy>& enemies) {
  // The count marks where one list ends. Without it, an enemy moved from the end of one list to
  // the start of the next would leave the hash unchanged.
  hash.add(static_cast<std::int64_t>(enemies.size()));
  for (const GEnemy* enemy : enemies) {
    hash.add(std::int64_t{enemy->kind});
    hash.add(enemy->getPosition());
    hash.add(std::int64_t{enemy->getState()});
    hash.add(std::int64_t{enemy->dir});
    hash.add(std::int64_t{enemy->blood});
    hash.add(std::int64_t{enemy->speed});
    hash.add(std::int64_t{enemy->getLocalZOrder()});
    hash.add(enemy->moveAngle);
    hash.add(enemy->getScaleX());
    hash.add(enemy->bloodBarLayer->getPosition());
    hash.add(std::int64_t{enemy->bloodBarLayer->getLocalZOrder()});
  }
}

inline std::uint64_t hashBattle(const HelloWorld& world) {
  StateHash hash;
  const Hero& hero = *world.hero;
  hash.add(hero.getPosition());
  hash.add(std::int64_t{hero.getState()});
  hash.add(std::int64_t{hero.lastState});
  hash.add(std::int64_t{hero.dir});
  hash.add(std::int64_t{hero.lastDir});
  hash.add(hero.moveVec);
  hash.add(hero.getScaleX());
  hash.add(std::int64_t{hero.getLocalZOrder()});
  hash.add(world.heroBarLayer->getPosition());
  hash.add(world.tileMap->getPosition());
  for (int k = 0; k < 16; ++k) {
    hash.add(std::int64_t{world.enemyCounts[k]});
    hash.add(world.enemySpawnTimers[k]);
  }
  addEnemies(hash, world.enemyVect);
  addEnemies(hash, world.npc16Vect);
  hash.add(std::int64_t{world.npc16Scheduled});
  return hash.value();
}

// hashBattle, and what fighting changes besides: the meters, the combo, the
// buttons, the open panels and the battle's statistics.
inline std::uint64_t hashBattleCourse(const HelloWorld& world) {
  StateHash hash;
  // Needs a cast, as braces reject the narrowing from unsigned to signed.
  hash.add(static_cast<std::int64_t>(hashBattle(world)));
  const Player& player = world.player;
  hash.add(std::int64_t{player.currentBlood});
  hash.add(std::int64_t{player.currentMana});
  hash.add(player.coinsNumber);
  hash.add(std::int64_t{world.hero->attackIndex});
  hash.add(std::int64_t{world.canAttack});
  hash.add(std::int64_t{world.canSwitchHero});
  for (const engine::Node* child : world.getChildren()) {
    // Panels are the children at z-order 2, told apart by tag.
    if (child->getLocalZOrder() == 2) hash.add(std::int64_t{child->getTag()});
  }
  const BattleStats& stats = world.stats;
  for (const std::int32_t kills : stats.killsByKind) hash.add(std::int64_t{kills});
  hash.add(stats.coinsEarned);
  hash.add(std::int64_t{stats.skillsUsed});
  hash.add(stats.bloodSpent);
  hash.add(std::int64_t{stats.strikesTaken});
  hash.add(std::int64_t{stats.npc16Collected});
  return hash.value();
}

}  // namespace actors_test

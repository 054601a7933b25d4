#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "actor_test_support.h"
#include "engine/platform/random.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"

namespace {

using actors_test::TestBattle;

// FNV-1a over the exact bits of the state, so that any change shows.
class StateHash {
 public:
  void add(std::int64_t value) { bytes(&value, sizeof value); }
  void add(float value) { bytes(&value, sizeof value); }
  void add(engine::Vec2 v) {
    add(v.x);
    add(v.y);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

void addEnemies(StateHash& hash, const engine::RefVector<GEnemy>& enemies) {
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

std::uint64_t hashBattle(const HelloWorld& world) {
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

// The value recorded for the run below. A change of it means the battle
// plays differently: spawning, wandering, steering, camera, depth or the
// kind-16 check (which culls the creature once it wanders off the field). When
// such a change is intended, run this test, check that the new behaviour is
// the one wanted, and replace the value with the one the failure reports.
constexpr std::uint64_t kRecordedHash = 0xbe063ad055d20070ull;

TEST(BattleGoldenTest, ASeededMinuteOfBattlePlaysTheSameEveryTime) {
  engine::seedRandom(20260101);
  TestBattle battle{true, 1};
  const engine::Vec2 center(150.0f, 150.0f);

  // A scripted stick: push at an angle for a while, let go, push elsewhere.
  struct Push {
    float degrees;
    double holdSeconds;
    double restSeconds;
  };
  const Push script[] = {
      {0.0f, 6.0, 1.0},   {90.0f, 4.0, 0.5},   {200.0f, 5.0, 2.0}, {-45.0f, 7.0, 0.0},
      {135.0f, 3.0, 1.5}, {-100.0f, 6.0, 1.0}, {30.0f, 10.0, 0.5}, {180.0f, 8.0, 3.0},
  };
  double scripted = 0.0;
  for (const Push& push : script) {
    const double radians = push.degrees * 3.14159265358979 / 180.0;
    const engine::Vec2 knob(center.x + static_cast<float>(100.0 * std::cos(radians)),
                            center.y + static_cast<float>(100.0 * std::sin(radians)));
    battle.harness.touchDown(0, center);
    battle.harness.touchMove(0, knob);
    battle.harness.runSeconds(push.holdSeconds);
    battle.harness.touchUp(0, knob);
    battle.harness.runSeconds(push.restSeconds);
    scripted += push.holdSeconds + push.restSeconds;
  }
  battle.harness.runSeconds(60.0 - scripted);

  const HelloWorld& world = battle.world();
  EXPECT_GT(world.enemyVect.size(), 50u);
  EXPECT_EQ(hashBattle(world), kRecordedHash)
      << "battle state hash 0x" << std::hex << hashBattle(world);
}

}  // namespace

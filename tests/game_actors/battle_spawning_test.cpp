/*
 * Tests how a battle fills its field: which kinds a map brings, how fast, up to what limits, and
 * how culled or removed enemies are replaced. Some tests run frames and let the scheduled tick
 * work, while others call enemyUpdate directly, so that nobody walks between ticks and counts can
 * be exact. Enemies live in two lists, with kind 16 in its own, and enemyCounts has to agree with
 * both after every change.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "actor_test_support.h"
#include "engine/platform/random.h"
#include "game/actors/enemy_wander.h"
#include "game/actors/g_enemy.h"

namespace {

using actors_test::TestBattle;

// Equal to the spawn interval of the common kinds, so one call of enemyUpdate with it brings one
// more of each listed kind that is below its limit.
constexpr float kTick = 0.2f;

// Live enemies by kind, from both lists.
std::array<int, 16> liveByKind(const HelloWorld& world) {
  // Kinds start at 1 and the array at 0, so kind 16 is counted at index 15.
  std::array<int, 16> live{};
  for (GEnemy* enemy : world.enemyVect) ++live[enemy->kind - 1];
  for (GEnemy* enemy : world.npc16Vect) ++live[enemy->kind - 1];
  return live;
}

// Compares the counters the world keeps with a fresh count of its lists, and checks that kind 16
// never mixes with the others.
void expectCountsMatchTheField(const HelloWorld& world) {
  const auto live = liveByKind(world);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(world.enemyCounts[k], live[k]) << "kind " << k + 1;
  for (GEnemy* enemy : world.npc16Vect) EXPECT_EQ(enemy->kind, 16);
  for (GEnemy* enemy : world.enemyVect) EXPECT_NE(enemy->kind, 16);
}

TEST(BattleSpawningTest, TheFirstTickBringsOneOfEveryListedKind) {
  // Seeded before the battle is built, so that the run repeats exactly.
  engine::seedRandom(11);
  TestBattle battle{true, 1};
  HelloWorld& world = battle.world();
  int frames = 0;
  // The cap of 30 frames ends the loop if nothing ever spawns.
  while (world.enemyVect.empty() && frames < 30) {
    battle.harness.runFrames(1);
    ++frames;
  }
  // The 0.2 s tick fires on the twelfth frame of 1/60 s.
  EXPECT_EQ(frames, 12);
  // Kinds 1, 3, 4, 5 and 16, the ones map 1 lists.
  const std::array<int, 16> expected{1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(liveByKind(world), expected);
  expectCountsMatchTheField(world);
  EXPECT_TRUE(world.npc16Scheduled);
  EXPECT_TRUE(world.isScheduled(&HelloWorld::npc16CollisionCallback));
  // A spawn reloads the kind's timer with its full interval: 0.2 s for these and 10 s for the
  // creature.
  for (int k : {1, 3, 4, 5}) EXPECT_EQ(world.enemySpawnTimers[k - 1], 0.2f);
  EXPECT_EQ(world.enemySpawnTimers[15], 10.0f);
  for (GEnemy* enemy : world.enemyVect) {
    EXPECT_TRUE(insideEnemyBounds(enemy->getPosition()));
    EXPECT_EQ(enemy->getParent(), world.tileMap.get());
    EXPECT_EQ(enemy->getState(), WALK);
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 2u);  // walk animation and leg
  }
}

TEST(BattleSpawningTest, EachMapFillsKindByKindToItsLimits) {
  struct Case {
    int map;
    std::map<int, int> limits;  // kind → most alive at once (0.2 s kinds; kind 16 is 1)
    std::size_t total;
  };
  const Case cases[] = {
      {1, {{1, 20}, {3, 30}, {4, 30}, {5, 10}}, 90},
      {2, {{3, 30}, {4, 20}, {5, 20}, {7, 15}}, 85},
      {3, {{5, 20}, {7, 30}, {9, 30}, {10, 10}}, 90},
  };
  for (const auto& c : cases) {
    TestBattle battle{false, c.map};
    HelloWorld& world = battle.world();
    // Ticks by hand with no frames between: nobody moves, so nobody is culled.
    for (int tick = 1; tick <= 35; ++tick) {
      world.enemyUpdate(kTick);
      const auto live = liveByKind(world);
      for (int kind = 1; kind <= 16; ++kind) {
        const auto listed = c.limits.find(kind);
        int expected = 0;
        if (kind == 16) {
          expected = 1;
        } else if (listed != c.limits.end()) {
          // One spawn per tick up to the limit: kind 7 on map 2 has 14 alive at tick 14, 15 at
          // tick 15, and still 15 at tick 35.
          expected = std::min(tick, listed->second);
        }
        ASSERT_EQ(live[kind - 1], expected)
            << "map " << c.map << " kind " << kind << " tick " << tick;
      }
    }
    expectCountsMatchTheField(world);
    EXPECT_EQ(world.enemyVect.size(), c.total);
    EXPECT_EQ(world.npc16Vect.size(), 1u);
  }
}

TEST(BattleSpawningTest, AMapNumberOutOfRangeSpawnsNothing) {
  for (int map : {0, 4, -1, 1000}) {
    TestBattle battle{false, map};
    for (int tick = 0; tick < 60; ++tick) battle.world().enemyUpdate(kTick);
    EXPECT_TRUE(battle.world().enemyVect.empty()) << "map " << map;
    EXPECT_TRUE(battle.world().npc16Vect.empty()) << "map " << map;
    EXPECT_FALSE(battle.world().npc16Scheduled);
  }
}

TEST(BattleSpawningTest, CullingBoundsAreInclusiveAndTheCulledAreReplaced) {
  TestBattle battle{false, 1};
  HelloWorld& world = battle.world();
  // Kind 3 gains one per tick and is allowed 30 on map 1, so it is exactly full after this loop.
  for (int tick = 0; tick < 30; ++tick) world.enemyUpdate(kTick);
  ASSERT_EQ(world.enemyCounts[2], 30);

  // Find two enemies of kind 3 and park them on and beyond the edges.
  GEnemy* onEdge = nullptr;
  GEnemy* beyond = nullptr;
  for (GEnemy* enemy : world.enemyVect) {
    if (enemy->kind != 3) continue;
    if (!onEdge) {
      onEdge = enemy;
    } else if (!beyond) {
      beyond = enemy;
    }
  }
  ASSERT_TRUE(onEdge && beyond);
  // Holds a reference, because the world drops the enemy when it culls it and the checks below
  // still read it.
  const engine::RefPtr<GEnemy> culled(beyond);
  // Both enemies stand exactly on the limit, this one in a corner, and must survive the tick.
  onEdge->setPosition(3180.0f, -300.0f);
  beyond->setPosition(3180.0f, 500.0f);
  world.enemyUpdate(kTick);
  EXPECT_EQ(world.enemyCounts[2], 30);

  // Half a point past the limit is enough to be culled.
  beyond->setPosition(3180.5f, 500.0f);
  world.enemyUpdate(kTick);
  EXPECT_EQ(world.enemyCounts[2], 29);
  EXPECT_FALSE(world.enemyVect.contains(beyond));
  EXPECT_EQ(beyond->getParent(), nullptr);
  EXPECT_EQ(beyond->bloodBarLayer->getParent(), nullptr);
  EXPECT_EQ(beyond->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(world.enemyVect.contains(onEdge));
  expectCountsMatchTheField(world);

  // The kind was at its limit with its timer spent: refilled on the next tick.
  world.enemyUpdate(kTick);
  EXPECT_EQ(world.enemyCounts[2], 30);
  expectCountsMatchTheField(world);

  // The creature is never culled, wherever it goes.
  world.npc16Vect[0]->setPosition(-5000.0f, 9000.0f);
  world.enemyUpdate(kTick);
  EXPECT_EQ(world.npc16Vect.size(), 1u);
}

TEST(BattleSpawningTest, TheContactCheckFollowsTheCreature) {
  TestBattle battle{false, 1};
  HelloWorld& world = battle.world();
  world.enemyUpdate(kTick);
  ASSERT_EQ(world.npc16Vect.size(), 1u);
  EXPECT_TRUE(world.npc16Scheduled);

  // Collected, as the contact check does it.
  GEnemy* creature = world.npc16Vect[0];
  // Keeps the creature alive through the erase, as removeEnemy still needs it.
  const engine::RefPtr<GEnemy> kept(creature);
  // removeEnemy takes care of neither the list nor the counter, so whoever removes an enemy has to
  // do all three steps.
  world.npc16Vect.erase(creature);
  world.removeEnemy(creature);
  world.enemyCounts[15] -= 1;

  int ticks = 0;
  // This tick finds the creature gone and stops the contact check. It also counts towards the wait
  // for the next one.
  world.enemyUpdate(kTick);
  ++ticks;
  EXPECT_FALSE(world.npc16Scheduled);
  EXPECT_FALSE(world.isScheduled(&HelloWorld::npc16CollisionCallback));
  while (world.npc16Vect.empty() && ticks < 100) {
    world.enemyUpdate(kTick);
    ++ticks;
  }
  // The 10 s timer counts down only while the creature is missing.
  EXPECT_GE(ticks, 49);
  EXPECT_LE(ticks, 51);
  EXPECT_TRUE(world.npc16Scheduled);
  EXPECT_TRUE(world.isScheduled(&HelloWorld::npc16CollisionCallback));

  // removeEnemy ignores null.
  world.removeEnemy(nullptr);
}

TEST(BattleSpawningTest, AFieldEmptiedOnStageRefillsToItsLimits) {
  engine::seedRandom(5);
  TestBattle battle{true, 3};
  HelloWorld& world = battle.world();
  // 8 s is about 40 ticks, more than the 30 that the largest kind needs.
  battle.harness.runSeconds(8.0);
  expectCountsMatchTheField(world);
  // Map 3 allows 90, but here the enemies walk and some may just have been culled, so the bound is
  // looser.
  EXPECT_GE(world.enemyVect.size(), 80u);

  // Every enemy gone at once, as a sweeping attack would leave the field.
  while (!world.enemyVect.empty()) {
    // The reference keeps the enemy valid after popBack, up to the read of its kind for the
    // counter.
    const engine::RefPtr<GEnemy> enemy(world.enemyVect.back());
    world.enemyVect.popBack();
    world.removeEnemy(enemy.get());
    world.enemyCounts[enemy->kind - 1] -= 1;
  }
  // Time for a single tick, which brings one of each kind and not a whole refill.
  battle.harness.runSeconds(0.25);
  EXPECT_EQ(world.enemyVect.size(), 4u);  // one of each 0.2 s kind
  battle.harness.runSeconds(6.5);
  expectCountsMatchTheField(world);
  EXPECT_GE(world.enemyVect.size(), 80u);
  EXPECT_LE(world.enemyVect.size(), 90u);
}

}  // namespace

// The battle's two ticks over a field at its limits: 90 enemies of map 1
// and the kind-16 creature, each with its blood bar, walking on the map.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/battle_stage.h"
#include "engine/core/director.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"

namespace {

using bench_support::addActorFrames;
using bench_support::addBarFrames;

// A battle scene put together from the parts the ticks use, filled to its
// limits by spawn ticks run without frames between them.
class FullField {
 public:
  FullField() {
    for (int kind = 1; kind <= 16; ++kind) {
      const std::string name = "npc" + std::to_string(kind);
      addActorFrames(name, "pao", walkFrameCount("npc", kind));
      addActorFrames(name, "shang", kHitFrameCount);
    }
    addBarFrames({"xuetiao01.png", "xuetiao02.png", "fangxiang001.png", "fangxiang002.png",
                  "fangxiang003.png"});
    addActorFrames("hero1", "zhan", kStandFrameCount);
    addActorFrames("hero1", "pao", walkFrameCount("hero", 1));

    HelloWorld& world = stage_.buildField(engine::Vec2(1440.0f, 810.0f));
    world.heroBarLayer = engine::Node::create();
    world.tileMap->addChild(world.heroBarLayer);
    rocker_ = GRocker::create(kRockerCentre, kRockerRadiusPoints);
    world.addChild(rocker_, 1, kRockerTag);
    stage_.start();
    for (int tick = 0; tick < 30; ++tick) world.enemyUpdate(kSpawnTickSeconds);
    engine::Director::getInstance()->runFrame();
  }

  HelloWorld& world() { return stage_.world(); }
  GRocker& rocker() { return *rocker_; }

 private:
  bench_support::BattleStage stage_;
  engine::RefPtr<GRocker> rocker_;
};

void BM_MovementTickFullField(benchmark::State& state) {
  FullField field;
  HelloWorld& world = field.world();
  // The stick held to the right: steering, camera, border and depth for all.
  field.rocker().isActive = true;
  field.rocker().currentPoint = engine::Vec2(250.0f, 150.0f);
  for (auto _ : state) {
    // Each pass starts from the centre; otherwise the steps would add up and carry the hero
    // towards the border, changing the work measured. This reset is itself timed.
    world.hero->setPosition(1440.0f, 810.0f);
    world.heroMoveUpdate();
  }
  // Reads 91 when the field is full: 90 enemies and one kind-16 creature.
  state.counters["enemies"] = static_cast<double>(world.enemyVect.size() + world.npc16Vect.size());
}
BENCHMARK(BM_MovementTickFullField);

void BM_SpawnTickFullField(benchmark::State& state) {
  FullField field;
  HelloWorld& world = field.world();
  // Every kind at its limit: no spawn, one culling pass over the field.
  for (auto _ : state) world.enemyUpdate(kSpawnTickSeconds);
  state.counters["enemies"] = static_cast<double>(world.enemyVect.size() + world.npc16Vect.size());
}
BENCHMARK(BM_SpawnTickFullField);

void BM_FrameWithFullField(benchmark::State& state) {
  FullField field;
  HelloWorld& world = field.world();
  world.schedule(&HelloWorld::enemyUpdate, kSpawnTickSeconds);
  world.schedule(&HelloWorld::heroMoveUpdate, kMoveTickSeconds);
  // A whole frame: 91 walking enemies and their bars step their actions,
  // and the ticks run on their intervals.
  for (auto _ : state) engine::Director::getInstance()->runFrame();
}
BENCHMARK(BM_FrameWithFullField);

}  // namespace

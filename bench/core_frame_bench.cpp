// The core's per-frame hot paths: re-sorting a map's children after the
// movement tick set their z-orders, stepping many actions, firing timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"

namespace {

using namespace engine;

// A fresh director in virtual time with an empty running scene.
Scene* startScene() {
  Director* director = Director::getInstance();
  director->reset();
  director->setClock(std::make_shared<VirtualClock>());
  director->runWithScene(Scene::create());
  return director->getRunningScene();
}

// The movement tick gives every actor on the map the z-order −y, then the
// frame draws the map: one lazy re-sort per frame.
void BM_ZOrderChurnAndVisit(benchmark::State& state) {
  Scene* scene = startScene();
  auto map = Node::create();
  scene->addChild(map);
  std::vector<Node*> actors;
  for (int i = 0; i < state.range(0); ++i) {
    auto actor = Node::create();
    actor->setPosition(static_cast<float>(i * 37 % 2880), static_cast<float>(i * 53 % 1620));
    map->addChild(actor);
    actors.push_back(actor.get());
  }
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < actors.size(); ++i) {
      Node* actor = actors[i];
      // Half of them walk a step each frame, alternately up and down.
      if (static_cast<int>(i % 2) == frame % 2) {
        actor->setPositionY(actor->getPositionY() + (frame % 4 < 2 ? 8.0f : -8.0f));
      }
      actor->setLocalZOrder(-static_cast<int>(actor->getPositionY()));
    }
    list.clear();
    scene->visit(list, AffineTransform::identity());
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Director::getInstance()->reset();
}
BENCHMARK(BM_ZOrderChurnAndVisit)->Arg(100)->Arg(400);

// Every enemy walks with an endless chain of legs and a looping animation.
void BM_ActionStep(benchmark::State& state) {
  Scene* scene = startScene();
  for (int i = 0; i < state.range(0); ++i) {
    auto enemy = Node::create();
    scene->addChild(enemy);
    enemy->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(3.0f, {300, 0}), CallFunc::create([] {}))));
    enemy->runAction(RepeatForever::create(DelayTime::create(0.8f)));
  }
  Director* director = Director::getInstance();
  for (auto _ : state) director->runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  director->reset();
}
BENCHMARK(BM_ActionStep)->Arg(100)->Arg(1000);

void BM_SchedulerFire(benchmark::State& state) {
  Scene* scene = startScene();
  int calls = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto node = Node::create();
    scene->addChild(node);
    node->schedule([&calls](float) { ++calls; }, "tick", 0.0f);
  }
  Director* director = Director::getInstance();
  for (auto _ : state) director->runFrame();
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  director->reset();
}
BENCHMARK(BM_SchedulerFire)->Arg(10)->Arg(100);

}  // namespace

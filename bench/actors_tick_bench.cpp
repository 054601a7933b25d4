// The battle's two ticks over a field at its limits: 90 enemies of map 1
// and the kind-16 creature, each with its blood bar, walking on the map.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite_frame.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture2d.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/random.h"
#include "engine/platform/settings_store.h"
#include "engine/resources/tmx_reader.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"

namespace {

engine::RefPtr<engine::Texture2D> frameTexture() {
  return engine::Texture2D::create(engine::Image{1, 1, {255, 255, 255, 255}});
}

void addFrames(const std::string& name, const std::string& action, int count) {
  const auto texture = frameTexture();
  for (int variant = 1; variant <= 5; ++variant) {
    for (int n = 1; n <= count; ++n) {
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(
          engine::SpriteFrame::create(texture, engine::Rect(0, 0, 1, 1), false, engine::Vec2(),
                                      engine::Size(160.0f, 200.0f)),
          name + "_" + action + std::to_string(variant) + "_" + std::to_string(n) + ".png");
    }
  }
}

// A battle scene put together from the parts the ticks use, filled to its
// limits by spawn ticks run without frames between them.
class FullField {
 public:
  FullField() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setClock(std::make_shared<engine::VirtualClock>());
    auto view = engine::RenderView::create("bench", engine::Size(960.0f, 540.0f));
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
    director->setRenderView(view);

    folder_ = (std::filesystem::temp_directory_path() / "actors-bench-XXXXXX").string();
    if (!mkdtemp(folder_.data())) folder_.clear();
    engine::SettingsStore::setSharedPath(folder_ + "/settings.store");
    engine::seedRandom(1);

    for (int kind = 1; kind <= 16; ++kind) {
      const std::string name = "npc" + std::to_string(kind);
      addFrames(name, "pao", walkFrameCount("npc", kind));
      addFrames(name, "shang", kHitFrameCount);
    }
    for (const char* name : {"xuetiao01.png", "xuetiao02.png", "fangxiang001.png",
                             "fangxiang002.png", "fangxiang003.png"}) {
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(
          engine::SpriteFrame::create(frameTexture(), engine::Rect(0, 0, 1, 1), false,
                                      engine::Vec2(), engine::Size(100.0f, 12.0f)),
          name);
    }
    addFrames("hero1", "zhan", kStandFrameCount);
    addFrames("hero1", "pao", walkFrameCount("hero", 1));

    auto scene = engine::Scene::create();
    world_ = engine::makeRef<HelloWorld>();
    world_->engine::Layer::init();
    HelloWorld::single = world_.get();
    world_->visibleSize = director->getVisibleSize();
    engine::TmxMapData field;
    field.width = 30;
    field.height = 15;
    field.tileWidth = 96;
    field.tileHeight = 108;
    world_->tileMap = engine::TMXTiledMap::createWithData(field, "");
    world_->addChild(world_->tileMap, 0, kTileMapTag);
    world_->hero = Hero::create(1);
    world_->hero->setPosition(1440.0f, 810.0f);
    world_->tileMap->addChild(world_->hero, -810, kHeroTag);
    world_->heroBarLayer = engine::Node::create();
    world_->tileMap->addChild(world_->heroBarLayer);
    rocker_ = GRocker::create(kRockerCentre, kRockerRadiusPoints);
    world_->addChild(rocker_, 1, kRockerTag);
    scene->addChild(world_);
    director->runWithScene(scene);
    // Only the benchmark calls the ticks.
    world_->unscheduleAllCallbacks();
    for (int tick = 0; tick < 30; ++tick) world_->enemyUpdate(kSpawnTickSeconds);
    director->runFrame();
  }

  ~FullField() {
    engine::Director::getInstance()->reset();
    engine::SettingsStore::resetSharedInstance();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  HelloWorld& world() { return *world_; }
  GRocker& rocker() { return *rocker_; }

 private:
  std::string folder_;
  engine::RefPtr<HelloWorld> world_;
  engine::RefPtr<GRocker> rocker_;
};

void BM_MovementTickFullField(benchmark::State& state) {
  FullField field;
  HelloWorld& world = field.world();
  // The stick held to the right: steering, camera, border and depth for all.
  field.rocker().isActive = true;
  field.rocker().currentPoint = engine::Vec2(250.0f, 150.0f);
  for (auto _ : state) {
    world.hero->setPosition(1440.0f, 810.0f);
    world.heroMoveUpdate();
  }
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

#pragma once

// The set-up the battle benchmarks share: the director on the virtual clock
// with a 960 × 540 view, the settings store in a temporary folder, actor
// frames as 1 × 1 pictures of the sizes the game's have, and a battle scene
// put together from the parts the ticks use, on a field of the real size.

#include <initializer_list>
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
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "tests/support/battle_field.h"
#include "tests/support/temp_folder.h"

namespace bench_support {

inline engine::RefPtr<engine::Texture2D> whitePixel() {
  return engine::Texture2D::create(engine::Image{1, 1, {255, 255, 255, 255}});
}

/// The frames "<name>_<action><variant>_<n>.png" of the five facings, n = 1
/// to `count`, each 160 × 200 points.
inline void addActorFrames(const std::string& name, const std::string& action, int count) {
  const auto texture = whitePixel();
  for (int variant = 1; variant <= 5; ++variant) {
    for (int n = 1; n <= count; ++n) {
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(
          engine::SpriteFrame::create(texture, engine::Rect(0, 0, 1, 1), false, engine::Vec2(),
                                      engine::Size(160.0f, 200.0f)),
          name + "_" + action + std::to_string(variant) + "_" + std::to_string(n) + ".png");
    }
  }
}

/// Frames of 100 × 12 points under `names` (the blood bars and the like).
inline void addBarFrames(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(whitePixel(), engine::Rect(0, 0, 1, 1), false, engine::Vec2(),
                                    engine::Size(100.0f, 12.0f)),
        name);
  }
}

/// The director and the store, from construction to destruction; the lrand48
/// seed 1.
class BattleStage {
 public:
  BattleStage() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setClock(std::make_shared<engine::VirtualClock>());
    auto view = engine::RenderView::create("bench", engine::Size(960.0f, 540.0f));
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
    director->setRenderView(view);
    engine::SettingsStore::setSharedPath(folder_.file("settings.store"));
    engine::seedRandom(1);
  }
  ~BattleStage() {
    engine::Director::getInstance()->reset();
    engine::SettingsStore::resetSharedInstance();
  }
  BattleStage(const BattleStage&) = delete;
  BattleStage& operator=(const BattleStage&) = delete;

  /// The tests' battle layer (assembleBattleLayer) with hero 1 at `heroAt`;
  /// the hero's frames must be cached.
  HelloWorld& buildField(engine::Vec2 heroAt) {
    world_ = assembleBattleLayer(heroAt, -810);
    return *world_;
  }

  /// Runs the field's scene, with nothing scheduled: only the benchmark
  /// calls the ticks.
  void start() {
    auto scene = engine::Scene::create();
    scene->addChild(world_);
    engine::Director::getInstance()->runWithScene(scene);
    world_->unscheduleAllCallbacks();
  }

  HelloWorld& world() { return *world_; }

 private:
  TempFolder folder_;
  engine::RefPtr<HelloWorld> world_;
};

}  // namespace bench_support

/*
 * Builds the stage for the actor tests: one-pixel frames under the names the actors look up, a
 * settings store in a temporary folder, and a battle scene with a recording audio backend.
 * TestBattle ties them together: it fills the frame cache and the store first, then assembles the
 * battle layer, adds the bar group and joystick, and runs the scene. Its destructor undoes the
 * global state, so that the next test starts clean.
 */
#include "actor_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/layer.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture2d.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/recording_audio_backend.h"
#include "engine/platform/settings_store.h"
#include "engine/resources/tmx_reader.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/input/g_rocker.h"
#include "game/shell/bg_music.h"
#include "tests/support/battle_field.h"

namespace actors_test {

// The picture is one pixel, but `size` goes in as the frame's original size, which is what gives a
// sprite its content size. The caller does not own the result: the cache's reference keeps it
// alive once the local one is gone.
engine::SpriteFrame* addTestFrame(const std::string& name, engine::Size size) {
  auto texture = engine::Texture2D::create(engine::Image{1, 1, {255, 255, 255, 255}});
  auto frame = engine::SpriteFrame::create(texture, engine::Rect(0.0f, 0.0f, 1.0f, 1.0f), false,
                                           engine::Vec2(), size);
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
  return frame.get();
}

void addAnimationFrames(const std::string& spriteName, const std::string& action, int frameCount) {
  for (int variant = 1; variant <= 5; ++variant) {
    for (int n = 1; n <= frameCount; ++n) {
      addTestFrame(spriteName + "_" + action + std::to_string(variant) + "_" + std::to_string(n) +
                   ".png");
    }
  }
}

// The counts come from the game's own constants and functions, so the synthetic set follows them
// when an animation changes length.
void addHeroFrames(int kind) {
  const std::string name = "hero" + std::to_string(kind);
  addAnimationFrames(name, "zhan", kStandFrameCount);
  addAnimationFrames(name, "pao", walkFrameCount("hero", kind));
  addAnimationFrames(name, "shang", kHitFrameCount);
  for (int step = 1; step <= 5; ++step) {
    addAnimationFrames(name, attackActionWord(step), attackFrameCount("hero", kind, step));
  }
}

void addEnemyFrames(int kind) {
  const std::string name = "npc" + std::to_string(kind);
  addAnimationFrames(name, "pao", walkFrameCount("npc", kind));
  addAnimationFrames(name, "shang", kHitFrameCount);
  addAnimationFrames(name, "die", dieFrameCount(kind));
  // Only step 1 is asked for, and a count of 0 means that this kind has no strike frames.
  if (const int strike = attackFrameCount("npc", kind, 1))
    addAnimationFrames(name, "gonga", strike);
}

void addInterfaceFrames() {
  for (const char* name : {"xuetiao01.png", "xuetiao02.png", "xuetiao03.png", "xuetiao04.png"}) {
    addTestFrame(name, engine::Size(100.0f, 12.0f));
  }
  for (const char* name : {"fangxiang001.png", "fangxiang002.png", "fangxiang003.png"}) {
    // 220 is twice the joystick's radius of 110.
    addTestFrame(name, engine::Size(220.0f, 220.0f));
  }
}

engine::SpriteFrame* cachedFrame(const std::string& name) {
  return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

TempStore::TempStore() {
  // Has to run before the store is first used; in TestBattle the `store` member is built before
  // the constructor body writes the map number.
  engine::SettingsStore::setSharedPath(folder_.file("settings.store"));
}

TempStore::~TempStore() {
  // The body runs before `folder_` is destroyed, so the shared store is dropped while its folder
  // still exists.
  engine::SettingsStore::resetSharedInstance();
}

TestBattle::TestBattle(bool onStage, int mapNumber) {
  auto recording =
      std::make_unique<engine::RecordingAudioBackend>([this] { return harness.elapsedSeconds(); });
  // The raw pointer is taken before the move hands ownership to the audio engine; it is valid
  // until the backend is replaced.
  audio = recording.get();
  engine::AudioEngine::getInstance().setBackend(std::move(recording));
  isBgMusic = false;

  addInterfaceFrames();
  for (int kind = 1; kind <= 3; ++kind) addHeroFrames(kind);
  for (int kind = 1; kind <= 16; ++kind) addEnemyFrames(kind);

  // Written before the layer is assembled, so that the assembly can already read it.
  engine::SettingsStore::getInstance().setIntegerForKey("mapNumber", mapNumber);
  scene = engine::Scene::create();
  battle = assembleBattleLayer(engine::Vec2(480.0f, 270.0f), -504);
  battle->hero->idle();
  battle->heroBarLayer = engine::Node::create();
  // 125 points above the hero's y of 270; the z-order below is minus this y.
  battle->heroBarLayer->setPosition(480.0f, 395.0f);
  battle->tileMap->addChild(battle->heroBarLayer, -395);

  battle->addChild(GRocker::create(kRockerCentre, kRockerRadiusPoints), 1, kRockerTag);

  if (onStage) {
    scene->addChild(battle);
  } else {
    // Only the map runs; the battle layer holds the shared state.
    battle->removeChild(battle->tileMap.get(), false);
    // `tileMap` holds its own reference, so the map outlives its removal from the layer and can be
    // given a new parent.
    scene->addChild(battle->tileMap);
  }
  harness.runScene(scene);
}

TestBattle::~TestBattle() {
  // Leave the stage before the harness resets the director.
  scene = nullptr;
  battle = nullptr;
  // This destroys the recorder, whose clock reads `harness`, while the harness is still alive.
  // `audio` must not be used afterwards.
  engine::AudioEngine::getInstance().setBackend(nullptr);
  // The flag is global and outlives the fixture, so it is switched on again for later tests.
  isBgMusic = true;
}

GRocker& TestBattle::rocker() const {
  // The joystick is a child of the battle layer in both modes, so the lookup also works when only
  // the map is on the stage.
  return *battle->getChildByTag<GRocker>(kRockerTag);
}

std::vector<std::string> TestBattle::effectFiles() const {
  std::vector<std::string> files;
  for (const auto& call : audio->callsOfKind("effect")) files.push_back(call.file);
  return files;
}

}  // namespace actors_test

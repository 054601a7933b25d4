#include "game/shell/g_load.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/repeat.h"
#include "engine/core/scene.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/ui/layout_loader.h"
#include "game/battle/hello_world.h"
#include "game/collision/collision_file_cache.h"
#include "game/progress/player.h"
#include "game/shell/asset_manifest.h"

namespace {

constexpr float kLoadTickSeconds = 0.3f;
constexpr float kLoadingFrameSeconds = 0.1f;

}  // namespace

engine::RefPtr<engine::Scene> GLoad::createScene() {
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  if (engine::RefPtr<GLoad> layer = GLoad::create()) scene->addChild(layer);
  return scene;
}

engine::RefPtr<GLoad> GLoad::create() {
  return engine::createInitialized<GLoad>();
}

bool GLoad::init() {
  if (!Layer::init()) return false;
  removeResource();
  resourceList.clear();

  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
      "ui/fengmian/loadAnimation.plist", "ui/fengmian/loadAnimation.pvr.ccz");
  engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("jiazai01.png");
  const engine::Size visibleSize = engine::Director::getInstance()->getVisibleSize();
  sprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(sprite, 0);
  loadingSprite = sprite.get();
  loadingSprite->runAction(engine::RepeatForever::create(getAnimate("jiazai0", 6)));

  loadedCount = 0;
  resourceCount = 0;
  resourceList.clear();
  initData();
  // The battle's own pictures are decoded on the loader thread while the
  // atlases wait for their first tick; the cache then holds them for the
  // battle scene, whose construction would otherwise decode them in its frame.
  for (const std::string_view picture : assetManifest::battleScenePictures())
    engine::TextureCache::getInstance()->addImageAsync(std::string(picture), nullptr);
  return true;
}

void GLoad::onEnter() {
  Layer::onEnter();
  schedule(&GLoad::loadUpdate, kLoadTickSeconds);
}

void GLoad::initData() {
  const std::int32_t mapNumber = Player::storedMapNumber();
  // Each map loads the battle interface, exactly the enemy kinds its spawn
  // table uses, and all three heroes (the HUD can switch to any of them). Any
  // other number gives no list at all.
  for (const std::string_view atlas : assetManifest::mapAtlases(mapNumber))
    resourceList.emplace_back(atlas);
  resourceCount = static_cast<std::int32_t>(resourceList.size());
}

void GLoad::loadUpdate(float) {
  if (!canLoadNext) return;
  canLoadNext = false;
  if (loadedCount >= resourceCount) {
    unschedule(&GLoad::loadUpdate);
    // The panels' layouts are read now, so that opening one in the battle
    // reads nothing from the disk.
    for (const assetManifest::LayoutRequirement& layout : assetManifest::layouts())
      engine::ui::preloadLayout(std::string(layout.file));
    // So are the collision polygons, which the first blow of the battle
    // would otherwise read and parse in the middle of a frame.
    for (const std::string_view file :
         {assetManifest::kHeroCollision, assetManifest::kEnemyCollision})
      (void)loadCollisionFile(file);
    engine::Director::getInstance()->replaceScene(HelloWorld::createScene());
    return;
  }
  const std::string& entry = resourceList[static_cast<std::size_t>(loadedCount)];
  const std::string file = entry + ".pvr.ccz";
  requestedFiles.push_back(file);
  // The frame list is parsed on the loader thread ahead of the texture, so
  // that the completion only makes the frames.
  engine::SpriteFrameCache::getInstance()->prepareSpriteFramesAsync(entry + ".plist");
  // The completion holds the layer, so that it never runs on a layer that
  // has gone; the texture cache calls it exactly once, also on failure.
  engine::TextureCache::getInstance()->addImageAsync(
      file, [self = engine::RefPtr<GLoad>(this)](engine::Texture2D* texture) {
        self->loadResource(texture);
      });
}

void GLoad::loadResource(engine::Texture2D* texture) {
  if (loadedCount < resourceCount) {
    const std::string plist = resourceList[static_cast<std::size_t>(loadedCount)] + ".plist";
    requestedFiles.push_back(plist);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
  }
  ++loadedCount;
  canLoadNext = true;
}

void GLoad::removeResource() {
  engine::AnimationCache::getInstance()->removeAllAnimations();
  engine::TextureCache::getInstance()->removeUnusedTextures();
  engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

engine::RefPtr<engine::Animate> GLoad::getAnimate(const char* prefix, int count) {
  // A missing frame keeps its slot: the animation's timing stays as named.
  std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
  for (int i = 1; i <= count; ++i) {
    char name[256];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
    frames.emplace_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
  }
  return engine::Animate::create(
      engine::Animation::createWithSpriteFrames(std::move(frames), kLoadingFrameSeconds, 1));
}

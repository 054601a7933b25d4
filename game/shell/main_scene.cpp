/*
 * Builds the title screen and turns its input into three outcomes: loading the battle, toggling
 * the music, or asking the host to leave. Setup runs in a fixed order, because the music flag
 * taken from the host decides both whether the track starts and how the music button looks.
 * Buttons act when a touch ends and keys on release; the start button hands over by replacing the
 * whole scene.
 */
#include "game/shell/main_scene.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/platform/audio_engine.h"
#include "engine/resources/archive_key.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "game/battle/battle_constants.h"
#include "game/shell/bg_music.h"
#include "game/shell/g_load.h"
#include "game/shell/host_activity.h"
#include "game/shell/key_hints.h"
#include "game/shell/leave_key.h"
#include "game/shell/music_button_looks.h"

using engine::ui::Widget;

engine::RefPtr<engine::Scene> MainScene::createScene() {
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  if (engine::RefPtr<MainScene> layer = MainScene::create()) scene->addChild(layer);
  return scene;
}

engine::RefPtr<MainScene> MainScene::create() {
  return engine::createInitialized<MainScene>();
}

bool MainScene::init() {
  if (!Layer::init()) return false;

  // The title is always the first scene, so the key is in place before the
  // loading screen reads the first enciphered archive.
  const engine::ArchiveKey key = engine::configuredArchiveKey();
  engine::setArchiveKey(key.words[0], key.words[1], key.words[2], key.words[3]);

  toJudgeMusic();
  if (isBgMusic) engine::AudioEngine::getInstance().playBackgroundMusic(kBackgroundMusic, true);
  addUI();
  menuCloseCallback();
  return true;
}

void MainScene::toJudgeMusic() {
  // With no answer the optional is empty and the flag keeps its earlier value, so the last toggle
  // stays in force.
  if (const std::optional<bool> musicPlay = askHostMusicPlay()) isBgMusic = *musicPlay;
}

void MainScene::addUI() {
  const engine::RefPtr<Widget> layout = engine::ui::loadLayout("ui/fengmian/fengmian_1.ExportJson");
  // Order 1 keeps the layout above the cover, which is added later but at order 0.
  if (layout) addChild(layout, 1);

  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/fengmian/fengmian.plist");
  const engine::Size visibleSize = engine::Director::getInstance()->getVisibleSize();
  engine::RefPtr<engine::Sprite> cover = engine::Sprite::createWithSpriteFrameName("fengmian.png");
  // The cover is centred on the visible size alone; the visible origin is
  // (0, 0) under the exact-fit display anyway.
  cover->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  addChild(cover, 0);

  // Without the layout there are no buttons to bind; the cover stays, and the leave keys still
  // work because init registers them afterwards.
  if (!layout) return;
  applyKeyHints(*layout);
  if (auto* start = engine::ui::findWidgetAs<engine::ui::Button>(layout.get(), kStartButtonName)) {
    // A counted reference here would form a cycle: the layer holds the layout, which holds the
    // button and its callback.
    start->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
      beginButtonCallBack(sender, type);
    });
  }
  if (auto* music =
          engine::ui::findWidgetAs<engine::ui::Button>(layout.get(), kTitleMusicButtonName)) {
    // Only the off state needs a change; otherwise the button keeps the images the layout gave it.
    if (!isBgMusic) showMusicOffLook(*music);
    music->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
      musicButtonCallBack(sender, type);
    });
  }
}

void MainScene::beginButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  engine::AudioEngine::getInstance().stopBackgroundMusic(false);
  playButtonClick();
  engine::Director::getInstance()->replaceScene(GLoad::createScene());
}

void MainScene::musicButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  toggleMusic(sender);
}

void MainScene::menuCloseCallback() {
  engine::RefPtr<engine::EventListenerKeyboard> listener = engine::EventListenerKeyboard::create();
  listener->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
    if (!isLeaveKey(code)) return;
    // The name starts with exitGame, so callHostActivity waits for pending settings writes before
    // it reaches the host.
    callHostActivity("exitGame2");
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

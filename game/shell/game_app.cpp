#include "game/shell/game_app.h"

#include "engine/core/director.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "engine/platform/settings_store.h"
#include "game/shell/coin_credit.h"
#include "game/shell/main_scene.h"
#include "host/bridge/host_bridge.h"

namespace {

constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 540.0f;
constexpr double kFrameIntervalSeconds = 1.0 / 60.0;

}  // namespace

bool GameApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  if (!director->getRenderView()) director->setRenderView(engine::RenderView::create("My Game"));
  // Exact fit: each axis stretched on its own, no letterbox and no cropping.
  director->getRenderView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                     engine::ResolutionPolicy::ExactFit);
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameIntervalSeconds);
  host::hostBridge()->setPointHandler(&creditCoins);
  director->runWithScene(MainScene::createScene());
  return true;
}

void GameApp::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  // A phone may end an app in the background without a word: what the game
  // saved must be on disk by then.
  (void)engine::SettingsStore::waitForSharedWrites();
}

void GameApp::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
}

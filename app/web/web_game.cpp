#include "app/web/web_game.h"

#include <emscripten.h>

#include <utility>

#include "app/headless/scene_query.h"
#include "app/play_aid.h"
#include "app/sdl/desktop_session.h"
#include "app/sdl/desktop_window.h"
#include "app/sdl/sdl_mixer_audio_backend.h"
#include "app/web/browser_storage.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/settings_store.h"
#include "game/shell/game_app.h"
#include "host/bridge/host_bridge.h"
#include "host/desktop/desktop_host_bridge.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"page"};
}  // namespace

namespace web {
namespace {

// A browser timer's task, handed through emscripten's C callback.
void runTimerTask(void* task) {
  std::unique_ptr<host::HostBridge::Task> owned(static_cast<host::HostBridge::Task*>(task));
  (*owned)();
}

void startBrowserTimer(double seconds, host::HostBridge::Task task) {
  emscripten_async_call(runTimerTask, new host::HostBridge::Task(std::move(task)),
                        static_cast<int>(seconds * 1000.0));
}

// Counts the page's WebGL draw calls in Module.webDrawCalls, for the frame
// figures: what the browser is asked to draw, whatever layer asks it.
void countDrawCalls() {
  EM_ASM({
    Module.webDrawCalls = 0;
    for (const name of["WebGLRenderingContext", "WebGL2RenderingContext"]) {
      const context = globalThis[name];
      if (!context) continue;
      for (const call of["drawArrays", "drawElements"]) {
        const original = context.prototype[call];
        context.prototype[call] = function() {
          Module.webDrawCalls++;
          return original.apply(this, arguments);
        };
      }
    }
  });
}

}  // namespace

WebGame::WebGame(std::string assetDir) : assetDir_(std::move(assetDir)) {}

// A page ends without unwinding, so this runs only where a program lets a
// game go (none does today); the order is the desktop game's.
WebGame::~WebGame() {
  if (session_) session_->setAid(nullptr);
  aid_.reset();
  session_.reset();
  engine::Director::getInstance()->reset();
  application_.reset();
  host::setHostBridge(nullptr);
  engine::AudioEngine::getInstance().setBackend(nullptr);
}

bool WebGame::start() {
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  engine::TextureCache::getInstance()->setLoadsOnePerFrame(true);
  engine::FileUtils::getInstance().setSearchPaths({assetDir_});
  engine::SettingsStore::setSharedPath(std::string(kStorageFolder) + "/settings.store");
  // No threads in the page: each flush writes the file itself.
  engine::SettingsStore::setWritesOnFlushingThread(true);
  engine::SettingsStore::setFlushObserver([](const std::string&) { saveBrowserStorage(); });
  const long seed = engine::seedFromTime();
  engine::AudioEngine::getInstance().setBackend(desktop::makeDesktopAudioBackend());

  countDrawCalls();
  window_ = desktop::DesktopWindow::open(desktop::DesktopWindow::Settings{"My Game", 960, 540});
  if (!window_) return false;

  host_ = std::make_shared<host::DesktopHostBridge>(
      [](host::HostBridge::Task task) {
        engine::Director::getInstance()->postToMainThread(std::move(task));
      },
      host::DesktopHostBridge::Settings{.timer = startBrowserTimer});
  // The game saves before it asks to leave; the tab stays open.
  host_->setExitHandler([] {});
  host::setHostBridge(host_);

  application_ = std::make_unique<GameApp>();
  if (!application_->applicationDidFinishLaunching() || !director->getRenderView()) {
    engine::logError(kLog, "the game did not launch");
    return false;
  }
  session_ = std::make_unique<desktop::DesktopSession>(*window_, *director, application_.get());
  aid_ = std::make_unique<GamePlayAid>(static_cast<std::uint64_t>(seed));
  session_->setAid(aid_.get());
  return true;
}

void WebGame::frame() {
  if (!session_) return;
  const double startMs = emscripten_get_now();
  EM_ASM({ Module.webDrawCalls = 0; });
  session_->pumpEvents();
  session_->runFrame();
  const int drawCalls = EM_ASM_INT({ return Module.webDrawCalls; });
  stats_.frameDone(runner::runningSceneName(), startMs, emscripten_get_now(), drawCalls);
}

}  // namespace web

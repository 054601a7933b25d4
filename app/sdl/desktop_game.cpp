#include "app/sdl/desktop_game.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/sdl/desktop_session.h"
#include "app/sdl/desktop_window.h"
#include "app/sdl/frame_capture.h"
#include "app/sdl/sdl_mixer_audio_backend.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/settings_store.h"
#include "host/bridge/host_bridge.h"
#include "host/desktop/desktop_host_bridge.h"

namespace desktop {
namespace {

// Draws the running scene once more and writes it: after a present the
// window's back buffer holds nothing that can be read back.
void writeLastFrame(DesktopWindow& window, engine::Director& director, const std::string& file) {
  engine::Scene* scene = director.getRunningScene();
  if (!scene) return;
  window.renderer()->render(*scene);
  auto frame = readFrame(window.renderer()->sdlRenderer());
  if (!frame) {
    engine::logError("screenshot \"" + file + "\": " + frame.error());
    return;
  }
  (void)writeFramePng(std::move(frame).value(), file);
}

}  // namespace

int runDesktopGame(const DesktopOptions& options) {
  if (!options.makeApplication) {
    engine::logError("desktop game: no application to run");
    return 1;
  }
  engine::Director* director = engine::Director::getInstance();
  director->reset();

  engine::FileUtils::getInstance().setSearchPaths({options.assetDir});
  engine::SettingsStore::setSharedPath(options.storeFile.empty()
                                           ? engine::SettingsStore::defaultPath(kStoreAppName)
                                           : options.storeFile);
  if (options.seed) {
    engine::seedRandom(*options.seed);
  } else {
    std::fprintf(stderr, "random seed %ld\n", engine::seedFromTime());
  }
  if (options.sound) engine::AudioEngine::getInstance().setBackend(makeDesktopAudioBackend());

  auto window = DesktopWindow::open(DesktopWindow::Settings{"My Game", options.windowWidth,
                                                            options.windowHeight, /*hidden=*/true});
  if (!window) {
    engine::AudioEngine::getInstance().setBackend(nullptr);
    return 1;
  }

  // Leaving ends the loop; the session that ends it exists by then.
  DesktopSession* running = nullptr;
  auto host = std::make_shared<host::DesktopHostBridge>(
      [](host::HostBridge::Task task) {
        engine::Director::getInstance()->postToMainThread(std::move(task));
      },
      host::DesktopHostBridge::Settings{options.hostMusic, options.purchaseDelaySeconds});
  host->setExitHandler([&running] {
    if (running) running->requestQuit();
  });
  host::setHostBridge(host);

  int status = 0;
  {
    std::unique_ptr<engine::Application> application = options.makeApplication();
    // The window shows the game's own view: its name and its frame.
    if (!application || !application->applicationDidFinishLaunching() ||
        !director->getRenderView()) {
      engine::logError("desktop game: the game did not launch");
      status = 1;
    } else {
      DesktopSession session(*window, *director, application.get());
      running = &session;
      window->show();
      session.run(options.maxSeconds);
      if (!options.screenshotOnExit.empty()) {
        writeLastFrame(*window, *director, options.screenshotOnExit);
      }
      running = nullptr;
    }
    // The scenes go first, while everything they might touch on the way out
    // (audio, store, host, the application) is still there.
    director->reset();
  }
  (void)engine::SettingsStore::waitForSharedWrites();
  host::setHostBridge(nullptr);
  host.reset();
  engine::AudioEngine::getInstance().setBackend(nullptr);
  window.reset();
  return status;
}

}  // namespace desktop

#include "app/sdl/desktop_game.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/replay/replay.h"
#include "app/replay/replay_clocks.h"
#include "app/replay/replay_recorder.h"
#include "app/replay/run_replays.h"
#include "app/sdl/desktop_aid.h"
#include "app/sdl/desktop_session.h"
#include "app/sdl/desktop_signals.h"
#include "app/sdl/desktop_window.h"
#include "app/sdl/frame_capture.h"
#include "app/sdl/listened_audio_backend.h"
#include "app/sdl/sdl_mixer_audio_backend.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/settings_store.h"
#include "host/bridge/host_bridge.h"
#include "host/desktop/desktop_host_bridge.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"desktop"};
}  // namespace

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
    engine::logError(kLog, "screenshot \"" + file + "\": " + frame.error());
    return;
  }
  (void)writeFramePng(std::move(frame).value(), file);
}

// F3: the first press saves everything since the launch into a new file
// and goes on writing each frame; the second closes it. Said on stdout and in
// the window's title.
void toggleRecording(replay::ReplayRecorder& recorder, DesktopWindow& window,
                     const std::string& folder) {
  if (recorder.writingFile()) {
    const std::string file = recorder.fileName();
    if (engine::Status stopped = recorder.stopFile(); !stopped) {
      std::fprintf(stderr, "game: %s\n", stopped.error().c_str());
      window.setTitle("My Game - the replay could not be saved");
      return;
    }
    // Stopping leaves the frame count as it was, so the number printed is the one in the file's
    // end line.
    std::printf("replay saved to %s (%zu frames)\n", file.c_str(), recorder.frameCount());
    std::fflush(stdout);
    window.setTitle("My Game - replay saved to " + file);
    return;
  }
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  // The stamp takes 15 characters and a terminator, well within the 32 of the buffer. It is in
  // local time.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string file =
      (std::filesystem::path(folder) / ("replay-" + std::string(stamp) + ".txt")).string();
  if (engine::Status started = recorder.startFile(file); !started) {
    std::fprintf(stderr, "game: %s\n", started.error().c_str());
    window.setTitle("My Game - cannot record a replay");
    return;
  }
  std::printf("recording a replay to %s (F3 stops)\n", file.c_str());
  std::fflush(stdout);
  window.setTitle("My Game - recording a replay to " + file + " (F3 stops)");
}

// F3's folder, and the runs' replays'.
std::string replayFolderOf(const DesktopOptions& options) {
  if (!options.replayFolder.empty()) return options.replayFolder;
  return (std::filesystem::path(engine::SettingsStore::defaultPath(kStoreAppName)).parent_path() /
          "replays")
      .string();
}

}  // namespace

std::string noDisplayMessage(const std::string& driver) {
  return "game: no window can be opened here (no display; SDL offers only its \"" + driver +
         "\" video driver, which shows nothing): play headless with 'game --headless --script "
         "FILE' (game --help) or 'scripts/play --headless-demo'\n";
}

int runDesktopGame(const DesktopOptions& options) {
  if (!options.makeApplication) {
    engine::logError(kLog, "no application to run");
    return 1;
  }
  // From the start: a signal that comes while the game launches is heard
  // by the first frame.
  const EndSignals endSignals;
  engine::Director* director = engine::Director::getInstance();
  director->reset();

  engine::FileUtils::getInstance().setSearchPaths({options.assetDir});
  engine::SettingsStore::setSharedPath(options.storeFile.empty()
                                           ? engine::SettingsStore::defaultPath(kStoreAppName)
                                           : options.storeFile);

  // SIGTERM and SIGINT are the game's to handle (EndSignals), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  auto window = DesktopWindow::open(DesktopWindow::Settings{"My Game", options.windowWidth,
                                                            options.windowHeight, /*hidden=*/true});
  if (!window) return 1;
  // Without a display SDL settles for a driver that draws into memory: the
  // game would run unseen. A driver named on purpose (tests) is left alone.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (const auto driver = window->invisibleVideoDriver(); driver && !(chosen && *chosen)) {
    std::fprintf(stderr, "%s", noDisplayMessage(*driver).c_str());
    return 1;
  }
  long seed = 0;
  if (options.seed) {
    seed = *options.seed;
    engine::seedRandom(seed);
  } else {
    seed = engine::seedFromTime();
    std::fprintf(stderr, "random seed %ld\n", seed);
  }

  // Every clock reading, input, life-cycle change, credit and texture
  // completion is written down from the launch on, so that a replay can be
  // saved at any moment (F3) and plays from the beginning.
  auto clock = std::make_shared<replay::RecordingClock>(options.wallClock);
  director->setClock(clock);
  replay::Replay header;
  header.seed = seed;
  header.hostMusic = options.hostMusic;
  header.origin = clock->origin();
  header.store = engine::SettingsStore::getInstance().entries();
  replay::ReplayRecorder recorder(header);
  clock->setListener([&recorder, origin = header.origin](engine::WallTime reading) {
    recorder.noteReading(replay::microsSince(origin, reading));
  });
  engine::TextureCache::getInstance()->setCompletionPoster([&recorder](std::function<void()> task) {
    engine::Director::getInstance()->postToMainThread([&recorder, task = std::move(task)] {
      recorder.note(replay::LoadEvent{});
      task();
    });
  });
  // What holds the recorder, a local, lets go of it before it goes.
  const auto letGoOfRecorder = [&clock] {
    clock->setListener(nullptr);
    engine::TextureCache::getInstance()->setCompletionPoster(nullptr);
  };
  if (!options.recordFile.empty()) {
    if (engine::Status started = recorder.startFile(options.recordFile); !started) {
      std::fprintf(stderr, "game: %s\n", started.error().c_str());
      director->reset();
      letGoOfRecorder();
      (void)engine::SettingsStore::closeSharedInstance();
      return 1;
    }
    std::printf("recording a replay to %s\n", options.recordFile.c_str());
    std::fflush(stdout);
  }
  // After --record's file: the run's is a new file, never another's.
  if (options.keptRunReplays > 0) {
    const std::string folder = replayFolderOf(options);
    if (auto run = replay::streamRunReplay(recorder, folder, options.keptRunReplays); !run)
      std::fprintf(stderr, "game: %s (this run leaves no replay)\n", run.error().c_str());
  }

  auto listened =
      std::make_unique<ListenedAudioBackend>([clock] { return clock->elapsedSeconds(); },
                                             options.sound ? makeDesktopAudioBackend() : nullptr);
  const engine::RecordingAudioBackend* sounds = &listened->record();
  engine::AudioEngine::getInstance().setBackend(std::move(listened));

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
  host->setPointObserver(
      [&recorder](std::int32_t amount) { recorder.note(replay::CreditEvent{amount}); });
  host::setHostBridge(host);

  int status = 0;
  {
    std::unique_ptr<engine::Application> application = options.makeApplication();
    // The window shows the game's own view: its name and its frame.
    if (!application || !application->applicationDidFinishLaunching() ||
        !director->getRenderView()) {
      engine::logError(kLog, "the game did not launch");
      status = 1;
    } else {
      DesktopSession session(*window, *director, application.get());
      running = &session;
      session.setEndRequests([&endSignals] { return endSignals.received(); });
      std::unique_ptr<DesktopAid> aid = options.makeAid ? options.makeAid() : nullptr;
      session.setAid(aid.get());
      session.setRecorder(&recorder);
      session.setPaced(options.paced);
      if (options.beforeFrame) session.setBeforeFrame(options.beforeFrame);
      if (options.afterFrame) session.setFrameObserver(options.afterFrame);
      const std::string replayFolder = replayFolderOf(options);
      session.setRecordKeyHandler([&recorder, &window = *window, replayFolder] {
        toggleRecording(recorder, window, replayFolder);
      });
      window->show();
      session.run(options.maxSeconds);
      if (!options.screenshotOnExit.empty()) {
        writeLastFrame(*window, *director, options.screenshotOnExit);
      }
      if (!options.dumpFile.empty() && options.describeState) {
        const std::string state = options.describeState(
            DesktopOptions::RunState{clock->elapsedSeconds(), director->getTotalFrames(), sounds});
        if (!engine::writeFileAtomically(options.dumpFile, state + "\n", 0644).ok()) {
          std::fprintf(stderr, "game: cannot write the state to %s\n", options.dumpFile.c_str());
          status = 1;
        }
      }
      session.setRecorder(nullptr);
      session.setAid(nullptr);
      running = nullptr;
    }
    // The scenes go first, while everything they might touch on the way out
    // (audio, store, host, the application) is still there.
    director->reset();
  }
  // Every end is ordered here, none left to the statics' destructors after
  // main: the store's last write lands and its writer thread ends while the
  // program still runs; then the host (its purchase thread), the sound, and
  // whatever held the recorder.
  (void)engine::SettingsStore::closeSharedInstance();
  host::setHostBridge(nullptr);
  host.reset();
  engine::AudioEngine::getInstance().setBackend(nullptr);
  letGoOfRecorder();
  if (recorder.writingFile()) {
    const std::string file = recorder.fileName();
    if (engine::Status stopped = recorder.stopFile(); !stopped) {
      std::fprintf(stderr, "game: %s\n", stopped.error().c_str());
      status = 1;
    } else {
      std::printf("replay saved to %s (%zu frames)\n", file.c_str(), recorder.frameCount());
    }
  }
  // Whatever reads stdout (a file, a pipe) has every line before the exit.
  std::fflush(stdout);
  window.reset();
  return status;
}

}  // namespace desktop

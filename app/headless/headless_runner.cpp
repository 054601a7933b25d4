#include "app/headless/headless_runner.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "app/headless/fresh_store_folder.h"
#include "app/headless/held_completions.h"
#include "app/headless/run_summary.h"
#include "app/headless/scene_query.h"
#include "app/headless/state_json.h"
#include "app/replay/replay.h"
#include "app/replay/replay_clocks.h"
#include "app/replay/replay_reader.h"
#include "engine/base/clock.h"
#include "engine/base/printable_text.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/recording_audio_backend.h"
#include "engine/platform/settings_store.h"
#include "game/battle/battle_constants.h"
#include "game/input/g_rocker.h"
#include "game/shell/bg_music.h"
#include "game/shell/g_load.h"
#include "game/shell/game_app.h"
#include "host/test/test_host_bridge.h"

namespace runner {
namespace {

// How far the joystick command pushes the knob from the centre, in points.
constexpr float kJoystickReach = 100.0f;
// The angle constant the game's own angle arithmetic uses.
constexpr double kGamePi = 3.1415926;
// Largest script read, in bytes.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
// Longest message about the run, before quoting.
constexpr std::size_t kMaxMessageBytes = 400;
// An editor may begin a text file with a UTF-8 byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Guards the singletons a runner takes over, since a second runner would replace the clock, store
// and host under the first. It is cleared as the destructor's last step, once all of them are
// released.
bool runnerExists = false;

std::string atLine(int lineNumber, const std::string& text) {
  return lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + text : text;
}

// Status 2 is for a command that cannot be carried out, 3 for a scene that did not come in time.
// runHeadless returns the status unchanged.
Outcome failure(int status, int lineNumber, const std::string& text) {
  return Outcome{status, atLine(lineNumber, text)};
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options) : options_(std::move(options)) {
  assert(!runnerExists && "only one headless runner may exist at a time");
  runnerExists = true;

  engine::Director* director = engine::Director::getInstance();
  director->reset();
  std::function<double()> now;
  if (const auto& played = options_.replay) {
    // The recorded run's own beginning: its seed, store and host.
    const replay::Replay& header = played->reader->header();
    options_.seed = header.seed;
    options_.music = header.hostMusic;
    options_.presets.clear();
    for (const auto& [key, value] : header.store) options_.presets.push_back({key, value});
    replayClock_ = std::make_shared<replay::ReplayClock>(header.origin);
    if (played->frameCount > 0) {
      // Checked already: only a file changed since can fail here, and then
      // playReplay finds no first frame.
      auto first = played->reader->next();
      if (first && *first) {
        firstFrame_ = std::make_unique<replay::ReplayFrame>(std::move(**first));
        replayClock_->startFrame(firstFrame_->readings);
      }
    }
    director->setClock(replayClock_);
    now = [clock = replayClock_] { return clock->elapsedSeconds(); };
    held_ = std::make_shared<HeldCompletions>();
    engine::TextureCache::getInstance()->setCompletionPoster(
        [held = held_](std::function<void()> task) {
          std::lock_guard lock(held->mutex);
          held->tasks.push_back(std::move(task));
        });
  } else {
    clock_ = std::make_shared<engine::VirtualClock>();
    director->setClock(clock_);
    now = [clock = clock_] { return clock->elapsedSeconds(); };
  }

  auto audio = std::make_unique<engine::RecordingAudioBackend>(now);
  audio_ = audio.get();
  engine::AudioEngine::getInstance().setBackend(std::move(audio));

  engine::FileUtils::getInstance().setSearchPaths({options_.assetDir});
  // Most runs take no picture at all: the pixels are decoded only for the
  // frames that are drawn, while every size, frame and refusal of a picture
  // is what a drawn run sees.
  if (options_.decodePixelsOnFirstUse)
    engine::TextureCache::getInstance()->setPixelDecoding(engine::PixelDecoding::kOnFirstUse);

  if (!options_.storeFile.empty()) {
    engine::SettingsStore::setSharedPath(options_.storeFile);
  } else if (FreshStoreFolder fresh = makeFreshStoreFolder(); !fresh.folder.empty()) {
    temporaryFolder_ = std::move(fresh.folder);
    engine::SettingsStore::setSharedPath(temporaryFolder_ + "/settings.store");
  } else {
    // Never a file in the working folder: one left there would be the next
    // run's "fresh" store.
    std::cerr << "game --headless: " << fresh.problem << "\n";
    engine::SettingsStore::setSharedInMemory();
  }
  if (!options_.presets.empty()) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    for (const StorePreset& preset : options_.presets) {
      if (const auto* number = std::get_if<std::int32_t>(&preset.value)) {
        store.setIntegerForKey(preset.key, *number);
      } else {
        store.setBoolForKey(preset.key, std::get<bool>(preset.value));
      }
    }
    (void)store.flush();
  }

  engine::seedRandom(options_.seed);

  host::HostBridge::Poster poster = [](host::HostBridge::Task task) {
    engine::Director::getInstance()->postToMainThread(std::move(task));
  };
  if (options_.hostFactory) {
    // Set even when null, so that no bridge of an earlier run stays current.
    host::setHostBridge(options_.hostFactory(std::move(poster)));
  } else {
    testHost_ = std::make_shared<host::TestHostBridge>(std::move(poster), now);
    for (const std::string& name : options_.hostMissing) testHost_->failResolution(name);
    testHost_->setInstanceNull(options_.hostNullInstance);
    testHost_->setMusicPlay(options_.music);
    host::setHostBridge(testHost_);
  }
  bridge_ = host::hostBridge();

  // A run starts as a fresh process would.
  isBgMusic = true;
  app_ = std::make_unique<GameApp>();
  app_->applicationDidFinishLaunching();

  if (options_.autoplay) autoPlayer_.emplace(static_cast<std::uint64_t>(options_.seed));
  if (options_.debugShapes) {
    shapes_ = std::make_unique<overlay::ShapeOverlay>();
    camera_.setOverlay([shapes = shapes_.get()](engine::DrawList& list) { shapes->draw(list); });
  }

  if (!options_.screenshotFolder.empty()) {
    series_.emplace(options_.screenshotFolder, options_.screenshotEverySeconds);
    takeSeriesPicture(series_->takeIfDue(timeSeconds(), 0.0));
  }
}

HeadlessRunner::~HeadlessRunner() {
  // This pointer does not own its scene, which is about to be destroyed by the director's reset.
  lastLoading_ = nullptr;
  camera_.setOverlay(nullptr);
  shapes_.reset();
  // The scenes go first, while everything they might touch on the way out
  // (audio, store, host) is still there.
  engine::Director::getInstance()->reset();
  app_.reset();
  host::setHostBridge(nullptr);
  bridge_.reset();
  testHost_.reset();
  // Destroys the backend, so audio_ must be nulled with it.
  engine::AudioEngine::getInstance().setBackend(nullptr);
  audio_ = nullptr;
  engine::SettingsStore::resetSharedInstance();
  engine::FileUtils::resetInstance();
  if (!temporaryFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(temporaryFolder_, ignored);
  }
  isBgMusic = true;
  runnerExists = false;
}

host::TestHostBridge& HeadlessRunner::host() const {
  assert(testHost_ && "the run plays against a host of its own, not the test host");
  return *testHost_;
}

// The order matters: the automatic player queues its input and the shape overlay looks at the
// scene before the frame, while the loading scene and the picture are looked at after it, when the
// frame's changes are in.
void HeadlessRunner::runOneFrame() {
  // In virtual time a frame never begins while a texture load is in flight:
  // its completion is then always in the queue of this very frame.
  engine::TextureCache::getInstance()->waitForAsyncLoads();
  if (autoPlayer_ && !autoPlayerStandsBack_) autoPlayer_->beforeFrame();
  if (shapes_) shapes_->watch();
  engine::Director::getInstance()->runFrame();
  if (GLoad* loading = runningLoading()) lastLoading_ = loading;
  if (series_) {
    // Half a frame of slack lets a picture due at 1 s be taken on the frame whose summed time is
    // 0.99999 s, not one frame late.
    const double halfFrame = engine::Director::getInstance()->getAnimationInterval() / 2;
    takeSeriesPicture(series_->takeIfDue(timeSeconds(), halfFrame));
  }
}

// Does nothing when no picture is due or no scene runs. The first failure ends the series, so one
// unwritable folder gives one error and not one per picture; the game itself plays on until the
// error is asked for.
void HeadlessRunner::takeSeriesPicture(const std::optional<std::string>& file) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!file || !scene) return;
  if (engine::Status taken = camera_.take(*scene, *file); !taken) {
    seriesError_ = "--screenshot-every: " + taken.error();
    series_.reset();
  }
}

// The error is not cleared by reading it, so later calls report it again. A default Outcome means
// success.
Outcome HeadlessRunner::seriesOutcome(int lineNumber) const {
  if (seriesError_.empty()) return {};
  return failure(2, lineNumber, seriesError_);
}

// The final picture comes after the remaining time has been played. series_ is tested again
// because a failed picture on the way may have ended it.
Outcome HeadlessRunner::finish() {
  runToTimeLimit();
  if (series_) takeSeriesPicture(series_->takeFinal(timeSeconds()));
  return seriesOutcome();
}

Outcome HeadlessRunner::screenshot(const std::string& file, int lineNumber) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return failure(2, lineNumber, "screenshot " + file + ": no scene runs");
  if (engine::Status taken = camera_.take(*scene, file); !taken)
    return failure(2, lineNumber, taken.error());
  return {};
}

// The time limit is checked before each frame, so a wait of 10 s in a run limited to 5 s stops at
// 5 s without an error.
void HeadlessRunner::runFrames(std::int64_t count) {
  for (std::int64_t i = 0; i < count && !timeIsUp(); ++i) runOneFrame();
}

// Rounds to whole frames: at 1/60 s a frame, 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is none.
void HeadlessRunner::runSeconds(double seconds) {
  const double interval = engine::Director::getInstance()->getAnimationInterval();
  runFrames(std::llround(seconds / interval));
}

void HeadlessRunner::runToTimeLimit() {
  // Without a limit timeIsUp() is never true and the loop below would not end.
  if (!options_.seconds) return;
  while (!timeIsUp()) runOneFrame();
}

bool HeadlessRunner::timeIsUp() const {
  // Half a frame of slack, so that S seconds of 1/60 s frames is exactly
  // round(S × 60) frames whatever the rounding of the sum.
  const double halfFrame = engine::Director::getInstance()->getAnimationInterval() / 2;
  // With a limit of 1 s, 59 frames give 0.9833 + 0.0083 = 0.9917, so another frame runs; 60 frames
  // give 1.0083 and the run is over. Without a limit the answer is false.
  return options_.seconds && timeSeconds() + halfFrame > *options_.seconds;
}

double HeadlessRunner::timeSeconds() const {
  // The constructor makes exactly one of the two clocks.
  return replayClock_ ? replayClock_->elapsedSeconds() : clock_->elapsedSeconds();
}

std::uint64_t HeadlessRunner::frame() const {
  return engine::Director::getInstance()->getTotalFrames();
}

std::string HeadlessRunner::sceneName() const {
  return runningSceneName();
}

std::string HeadlessRunner::stateJson() const {
  return buildStateJson(*this);
}

engine::Status HeadlessRunner::writeState(const std::string& file) const {
  return engine::writeOutputFile(file, stateJson() + "\n", 0644);
}

// A line that parses but holds no command is a success and runs no frame.
Outcome HeadlessRunner::runLine(std::string_view line, int lineNumber) {
  engine::Result<std::optional<ScriptCommand>> parsed = parseScriptLine(line);
  if (!parsed) return failure(2, lineNumber, parsed.error());
  if (!parsed.value()) return {};
  return runCommand(*parsed.value(), lineNumber);
}

// A picture of the series that failed while the command ran is blamed on the command's line, but
// the command's own failure comes first.
Outcome HeadlessRunner::runCommand(const ScriptCommand& command, int lineNumber) {
  const Outcome outcome = dispatch(command, lineNumber);
  if (!outcome.ok()) return outcome;
  return seriesOutcome(lineNumber);
}

Outcome HeadlessRunner::dispatch(const ScriptCommand& command, int lineNumber) {
  using Kind = ScriptCommand::Kind;
  // The script's own taps and holds are a person taking the controls: the
  // automatic player lifts its fingers first and waits until they are done.
  const bool takesControls =
      command.kind == Kind::Tap || command.kind == Kind::TapTag || command.kind == Kind::Joystick;
  // Calls itself once with the flag set, which both skips this block the second time and keeps
  // runOneFrame from asking the player to act. Failures come back as an Outcome, so the flag is
  // cleared after them too. Raw touch commands do not pass here.
  if (autoPlayer_ && takesControls && !autoPlayerStandsBack_) {
    autoPlayer_->letGo();
    autoPlayerStandsBack_ = true;
    const Outcome outcome = dispatch(command, lineNumber);
    autoPlayerStandsBack_ = false;
    return outcome;
  }
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  switch (command.kind) {
    case Kind::Wait:
      runSeconds(command.seconds);
      return {};
    case Kind::WaitForScene:
      return waitForScene(command, lineNumber);
    case Kind::Tap: {
      engine::Node* within = scene;
      // A tag narrows the search for the name to that node's subtree, for names that occur more
      // than once in a scene.
      if (command.tag) {
        within = findFrontMostByTag(scene, *command.tag);
        if (!within)
          return failure(2, lineNumber,
                         "tap: no visible node with tag " + std::to_string(*command.tag));
      }
      return tap(findFrontMostByName(within, command.name), "named " + command.name, lineNumber);
    }
    case Kind::TapTag:
      return tap(findFrontMostByTag(scene, *command.tag),
                 "with tag " + std::to_string(*command.tag), lineNumber);
    // Touches are only queued and no frame is run, so a down and an up on consecutive lines reach
    // the game in the same frame unless a wait stands between them.
    case Kind::Touch: {
      const engine::Vec2 point(command.x, command.y);
      switch (command.phase) {
        case ScriptCommand::TouchPhase::Down:
          director->queueTouchBegan(command.touchId, point);
          break;
        case ScriptCommand::TouchPhase::Move:
          director->queueTouchMoved(command.touchId, point);
          break;
        case ScriptCommand::TouchPhase::Up:
          director->queueTouchEnded(command.touchId, point);
          break;
        case ScriptCommand::TouchPhase::Cancel:
          director->queueTouchCancelled(command.touchId, point);
          break;
      }
      return {};
    }
    case Kind::Joystick:
      return joystick(command, lineNumber);
    case Kind::Key:
      director->queueKeyReleased(command.key);
      return {};
    case Kind::Credit:
      if (testHost_) {
        testHost_->credit(command.amount);
      } else {
        // As the test host credits: from a thread of the host's, joined, so
        // that the credit is in the main-thread queue before the next frame.
        std::thread store([this, amount = command.amount] { bridge_->getPoint(amount); });
        store.join();
      }
      return {};
    case Kind::Background:
      app_->applicationDidEnterBackground();
      return {};
    case Kind::Foreground:
      app_->applicationWillEnterForeground();
      return {};
    case Kind::Dump:
      if (engine::Status written = writeState(command.file); !written)
        return failure(2, lineNumber, "dump: " + written.error());
      return {};
    case Kind::Screenshot:
      return screenshot(command.file, lineNumber);
  }
  return {};
}

// Press and release go into separate frames, so the game sees the finger down for one whole frame.
// The centre is worked out before the first frame and used for both: the target may move or be
// destroyed by the press and is not touched again.
Outcome HeadlessRunner::tap(engine::Node* target, const std::string& what, int lineNumber) {
  if (!target) return failure(2, lineNumber, "tap: no visible widget or node " + what);
  const engine::Vec2 centre = worldCentreOf(*target);
  engine::Director* director = engine::Director::getInstance();
  director->queueTouchBegan(0, centre);
  runFrames(1);
  director->queueTouchEnded(0, centre);
  runFrames(1);
  return {};
}

Outcome HeadlessRunner::waitForScene(const ScriptCommand& command, int lineNumber) {
  const double interval = engine::Director::getInstance()->getAnimationInterval();
  // The limit is counted in frames: 2 s at 1/60 s is 120. The loop tests the name before the
  // count, so a scene already running costs no frame and one that appears in the 120th still
  // counts.
  const std::int64_t most = std::llround(command.seconds / interval);
  for (std::int64_t i = 0; sceneName() != command.scene; ++i) {
    // Reaching the run's own time limit is an ordinary end, not a scene that failed to come.
    if (timeIsUp()) return {};
    if (i >= most) {
      std::ostringstream text;
      text << "wait-for-scene " << command.scene << ": the scene did not come within "
           << command.seconds << " s";
      return failure(3, lineNumber, text.str());
    }
    runOneFrame();
  }
  return {};
}

Outcome HeadlessRunner::joystick(const ScriptCommand& command, int lineNumber) {
  // The cast gives null both for a missing node and for one of another type, so one test covers
  // both.
  auto* rocker = dynamic_cast<GRocker*>(
      findFrontMostByTag(engine::Director::getInstance()->getRunningScene(), kRockerTag));
  if (!rocker) return failure(2, lineNumber, "joystick: the running scene has no joystick");
  const engine::Vec2 centre = rocker->convertToWorldSpace(rocker->centerPoint);
  const double radians = command.angle * kGamePi / 180.0;
  // The knob's place is the centre plus a step of kJoystickReach along the angle: 0 degrees gives
  // about (100, 0), 90 degrees about (0, 100).
  const engine::Vec2 knob = centre + engine::Vec2(static_cast<float>(std::cos(radians)),
                                                  static_cast<float>(std::sin(radians))) *
                                         kJoystickReach;
  engine::Director* director = engine::Director::getInstance();
  // The finger goes down on the centre for one frame before it moves, so the stick is grabbed
  // first. The move is delivered by the first frame of the hold, and the release comes at the same
  // knob position in a frame of its own.
  director->queueTouchBegan(0, centre);
  runFrames(1);
  director->queueTouchMoved(0, knob);
  runSeconds(command.seconds);
  director->queueTouchEnded(0, knob);
  runFrames(1);
  return {};
}

namespace {

// The script's text, from a file or ("-") standard input.
// One line on stderr. Messages echo what the user gave (script lines, names,
// files): quoted, so binary bytes never reach the terminal, and cut, so a
// 5 MB line gives a short message.
void say(const std::string& message) {
  std::cerr << "game --headless: " << engine::printableText(message, kMaxMessageBytes) << "\n";
}

engine::Result<std::string> readScript(const std::string& file) {
  if (file != "-") return engine::readFileToString(file, kMaxScriptBytes);
  std::string text;
  char chunk[4096];
  // The last read usually comes up short and reports failure though it did fetch bytes, so
  // gcount() is tested too: 5000 bytes arrive as 4096 and then 904. The size is checked after each
  // chunk, which keeps an endless input from filling memory.
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
    if (text.size() > kMaxScriptBytes)
      return engine::Error{"the script on standard input is too long"};
  }
  return text;
}

}  // namespace

int runHeadless(const std::vector<std::string>& args, const std::string& defaultAssetDir) {
  engine::Result<RunnerOptions> parsed = parseRunnerOptions(args);
  if (!parsed) {
    say(parsed.error());
    return 2;
  }
  RunnerOptions options = std::move(parsed).value();
  if (options.assetDir.empty()) options.assetDir = defaultAssetDir;
  if (!options.replayFile.empty()) {
    engine::Result<replay::CheckedReplay> played = replay::openCheckedReplay(options.replayFile);
    if (!played) {
      say("replay " + options.replayFile + ": " + played.error());
      return 2;
    }
    options.replay = std::make_shared<replay::CheckedReplay>(std::move(played).value());
  }

  // Every line is checked before the game starts, so that a typo at the end
  // of a long script does not waste the run.
  const std::string scriptName = options.scriptFile == "-" ? "standard input" : options.scriptFile;
  std::vector<std::pair<int, ScriptCommand>> commands;
  if (!options.scriptFile.empty()) {
    engine::Result<std::string> text = readScript(options.scriptFile);
    if (!text) {
      say("script " + scriptName + ": " + text.error());
      return 2;
    }
    std::string_view script = text.value();
    if (script.starts_with(kByteOrderMark)) script.remove_prefix(kByteOrderMark.size());
    std::istringstream lines{std::string(script)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      engine::Result<std::optional<ScriptCommand>> command = parseScriptLine(line);
      if (!command) {
        say("script " + scriptName + " line " + std::to_string(number) + ": " + command.error());
        return 2;
      }
      if (command.value()) commands.emplace_back(number, std::move(*command.value()));
    }
  }

  HeadlessRunner runner(std::move(options));
  // However the run ends, once the game has run the account says where it
  // stood; a run that stopped on a failing line still leaves its dump, which
  // is what a bug report needs.
  const auto end = [&runner](int status) {
    const std::string& dumpFile = runner.options().dumpFile;
    if (status != 0 && !dumpFile.empty()) {
      if (engine::Status written = runner.writeState(dumpFile); !written)
        say("--dump: " + written.error());
    }
    if (runner.options().summary) std::cout << describeRun(runner.stateJson()) << std::flush;
    return status;
  };

  // The first picture of a series is taken at launch: a folder that cannot
  // be written ends the run before it starts.
  if (const Outcome started = runner.seriesOutcome(); !started.ok()) {
    say(started.message);
    return end(started.status);
  }
  if (runner.replaying()) {
    if (const Outcome played = runner.playReplay(); !played.ok()) {
      say(played.message);
      return end(played.status);
    }
    if (const replay::CheckedReplay& played = *runner.options().replay; !played.ended) {
      say("replay " + runner.options().replayFile +
          " has no end line (a crash or a copy cut short)" +
          (played.frameCount == 0
               ? std::string(" and not one whole frame: nothing was played")
               : ": played to its last whole frame, frame " + std::to_string(played.frameCount) +
                     " at line " + std::to_string(played.lastFrameLine)));
    }
  }
  for (const auto& [number, command] : commands) {
    if (runner.timeIsUp()) break;
    const Outcome outcome = runner.runCommand(command, number);
    if (!outcome.ok()) {
      say("script " + scriptName + " " + outcome.message);
      return end(outcome.status);
    }
  }
  if (const Outcome finished = runner.finish(); !finished.ok()) {
    say(finished.message);
    return end(finished.status);
  }
  if (!runner.options().dumpFile.empty()) {
    if (engine::Status written = runner.writeState(runner.options().dumpFile); !written) {
      say("--dump: " + written.error());
      return end(2);
    }
  }
  return end(0);
}

}  // namespace runner

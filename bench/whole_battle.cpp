// Whole runs of the game through the headless runner, measured frame by
// frame: from launch through the title's start button and the loading
// screen into a battle on map 1 that lasts ten minutes of virtual time, with
// the joystick walking the hero around the field and a second finger on the
// attack button (or the automatic player, where the runner has one), once
// with the store on disk and once on a RAM disk. Then the pictures: a
// screenshot, and the full field drawn by SDL's software renderer. Then the
// memory of a battle on map 3 drawn every frame, as the desktop game does.
//
// A frame's time is the main thread's share: the runner's wait for the
// texture loader (which on a phone runs beside the frames) is left out.
//
// Prints one JSON array of {"name", "value", "unit", "target", "met"} (target
// and met null where there is no target) for scripts/bench to put in its table.
//
//   whole_battle_bench ASSET_DIR [logic|pictures|memory|drawing|crowd|floor|run ...]
//
// "drawing" times the battle frame with the draw list built after it;
// "crowd" the same mix with the enemy limits raised to 1200; "floor" the
// same enemies' work on plain arrays; "run" is one whole run alone, for
// scripts/bench to time the process from its start to its exit.
//
// With WHOLE_BATTLE_SLOW_FRAMES set, every loading and battle frame over
// that many milliseconds (0.5 if it is not a number) is listed on stderr,
// with its CPU time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "app/sdl/offscreen_renderer.h"
#include "bench/peak_memory.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/recording_audio_backend.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 60;
constexpr double kGamePi = 3.1415926;
constexpr double kDefaultSlowFrameSeconds = 0.5e-3;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double threadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long total = 0;
  long resident = 0;
  statm >> total >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

struct Figure {
  std::string name;
  double value;
  std::string unit;
  std::optional<double> target;
  bool atLeast = false;  // the figure must reach the target, not stay within it
};

std::vector<Figure> figures;

void report(std::string name, double value, std::string unit,
            std::optional<double> target = std::nullopt) {
  figures.push_back({std::move(name), value, std::move(unit), target, false});
}

[[maybe_unused]] void reportAtLeast(std::string name, double value, std::string unit,
                                    double target) {
  figures.push_back({std::move(name), value, std::move(unit), target, true});
}

// Frame times in seconds, with the figures a frame budget is judged by.
struct FrameTimes {
  std::vector<double> seconds;

  void add(double s) { seconds.push_back(s); }
  double mean() const {
    double sum = 0;
    for (double s : seconds) sum += s;
    return seconds.empty() ? 0.0 : sum / static_cast<double>(seconds.size());
  }
  double percentile(double p) const {
    if (seconds.empty()) return 0.0;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, index == 0 ? 0 : index - 1)];
  }
  double max() const {
    return seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end());
  }
};

// The automatic player, where the runner has one: it presses start, plays
// the battle and refills the hero's blood, as a player would. Without it the
// run is scripted (the start button, the joystick, the attack button).
template <class Options>
constexpr bool kRunnerHasAutoplay = requires(Options options) {
  options.autoplay = true;
};

template <class Options>
void playAutomatically(Options& options) {
  if constexpr (kRunnerHasAutoplay<Options>) options.autoplay = true;
}

constexpr bool kAutoplay = kRunnerHasAutoplay<runner::RunnerOptions>;

// Drives one run and times its frames.
class TimedRun {
 public:
  // `storeFile` empty: the runner's fresh store in a temporary folder.
  TimedRun(const std::string& assetDir, int map, const std::string& storeFile = "")
      : runner_(options(assetDir, map, storeFile)) {}

  runner::HeadlessRunner& runner() { return runner_; }

  // One frame; returns the main thread's time for it (and keeps its CPU
  // time, which leaves out the waits for the disk).
  double frame() {
    engine::TextureCache::getInstance()->waitForAsyncLoads();
    const double cpuStart = threadCpuSeconds();
    const Clock::time_point start = Clock::now();
    runner_.runFrames(1);
    const double wall = secondsSince(start);
    lastFrameCpuSeconds_ = threadCpuSeconds() - cpuStart;
    return wall;
  }
  double lastFrameCpuSeconds() const { return lastFrameCpuSeconds_; }

  // Presses the title's start button (or lets the automatic player press it)
  // and runs until the battle's first frame has run; returns the times of
  // the frames from the press on.
  FrameTimes startBattle(FrameTimes* cpuTimes = nullptr) {
    FrameTimes times;
    const auto add = [&](double wall) {
      times.add(wall);
      if (cpuTimes) cpuTimes->add(lastFrameCpuSeconds_);
    };
    for (int i = 0; i < kFramesPerSecond && runner_.sceneName() != "title"; ++i) frame();
    if (kAutoplay) {
      // The frames from the one that leaves the title on.
      for (int i = 0; i < 60 * kFramesPerSecond && runner_.sceneName() == "title"; ++i) {
        const double wall = frame();
        if (runner_.sceneName() != "title") add(wall);
      }
    } else {
      pressStart(add);
    }
    for (int i = 0; i < 30 * kFramesPerSecond && runner_.sceneName() != "battle"; ++i) add(frame());
    if (runner_.sceneName() != "battle") {
      std::fprintf(stderr, "whole_battle_bench: the battle did not open\n");
      std::exit(1);
    }
    add(frame());  // the battle's first frame
    return times;
  }

  template <class Add>
  void pressStart(const Add& add) {
    engine::Director* director = engine::Director::getInstance();
    engine::Node* start =
        runner::findFrontMostByName(director->getRunningScene(), kStartButtonName);
    if (!start) {
      std::fprintf(stderr, "whole_battle_bench: the title has no start button\n");
      std::exit(1);
    }
    const engine::Vec2 centre = runner::worldCentreOf(*start);
    director->queueTouchBegan(0, centre);
    add(frame());
    director->queueTouchEnded(0, centre);
    add(frame());
  }

  // Holds the joystick and walks the hero: a new direction every few
  // seconds, so that the camera and the field's edges all come into play;
  // with `attack`, a second finger presses the attack button now and then.
  // With the automatic player this does nothing: it steers.
  void steer(int frameInBattle, bool attack = false) {
    if (kAutoplay) return;
    engine::Director* director = engine::Director::getInstance();
    if (frameInBattle == 0) {
      auto* rocker = dynamic_cast<GRocker*>(
          runner::findFrontMostByTag(director->getRunningScene(), kRockerTag));
      if (!rocker) {
        std::fprintf(stderr, "whole_battle_bench: the battle has no joystick\n");
        std::exit(1);
      }
      centre_ = rocker->convertToWorldSpace(rocker->centerPoint);
      director->queueTouchBegan(0, centre_);
      return;
    }
    if (attack) pressAttack(frameInBattle);
    constexpr int kFramesPerLeg = 4 * kFramesPerSecond;
    if (frameInBattle % kFramesPerLeg != 1) return;
    const int leg = frameInBattle / kFramesPerLeg;
    const double degrees = std::fmod(leg * 137.0, 360.0);
    const double radians = degrees * kGamePi / 180.0;
    director->queueTouchMoved(0, centre_ + engine::Vec2(static_cast<float>(std::cos(radians)),
                                                        static_cast<float>(std::sin(radians))) *
                                               100.0f);
  }

 private:
  void pressAttack(int frameInBattle) {
    // Each accepted attack costs 10 of the hero's 1000 blood, and at 0 a
    // press opens the refill panel, which pauses the battle: one press every
    // 7 s keeps ten minutes of it going.
    constexpr int kFramesPerPress = 7 * kFramesPerSecond;
    engine::Director* director = engine::Director::getInstance();
    const int phase = frameInBattle % kFramesPerPress;
    if (phase != 2 && phase != 3) return;
    if (!attackButton_) {
      engine::Node* button =
          runner::findFrontMostByTag(director->getRunningScene(), kAttackButtonTag);
      if (!button) return;
      attackButton_ = runner::worldCentreOf(*button);
    }
    if (phase == 2) {
      director->queueTouchBegan(1, *attackButton_);
    } else {
      director->queueTouchEnded(1, *attackButton_);
    }
  }

  static runner::RunnerOptions options(const std::string& assetDir, int map,
                                       const std::string& storeFile) {
    runner::RunnerOptions options;
    options.assetDir = assetDir;
    options.seed = 1;
    options.storeFile = storeFile;
    playAutomatically(options);
    options.presets.push_back({"mapNumber", engine::SettingsValue{std::int32_t{map}}});
    return options;
  }

  runner::HeadlessRunner runner_;
  engine::Vec2 centre_;
  std::optional<engine::Vec2> attackButton_;
  double lastFrameCpuSeconds_ = 0;
};

// A folder on the RAM disk, removed with what is in it.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string pattern = "/dev/shm/whole-battle-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~MemoryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;
  // Empty when there is no RAM disk.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The store on the temporary folder's disk, as a player's is; or, with
// `storeInMemory`, on the RAM disk, which shows the game without the disk's
// waits (a few figures only, without targets).
void logicRun(const std::string& assetDir, bool storeInMemory = false) {
  constexpr int kBattleFrames = 10 * 60 * kFramesPerSecond;
  const Clock::time_point launched = Clock::now();
  std::optional<MemoryFolder> memory;
  if (storeInMemory) {
    memory.emplace();
    if (memory->path().empty()) return;
  }
  TimedRun run(assetDir, 1, memory ? memory->path() + "/settings.store" : "");
  FrameTimes loadingCpu;
  const FrameTimes loading = run.startBattle(&loadingCpu);
  const double startUp = secondsSince(launched);
  const char* slowFrames = std::getenv("WHOLE_BATTLE_SLOW_FRAMES");
  const bool listSlowFrames = slowFrames != nullptr;
  const double slowFrameSeconds = listSlowFrames && std::atof(slowFrames) > 0
                                      ? std::atof(slowFrames) * 1e-3
                                      : kDefaultSlowFrameSeconds;
  if (listSlowFrames) {
    for (std::size_t i = 0; i < loading.seconds.size(); ++i) {
      if (loading.seconds[i] > slowFrameSeconds)
        std::fprintf(stderr, "loading frame %zu: %.3f ms (%.3f ms of CPU)\n", i,
                     loading.seconds[i] * 1e3, loadingCpu.seconds[i] * 1e3);
    }
  }
  // Reserved and written once now, so that the measurement's own memory
  // (its pages, first touched as the frames fill them) does not grow with it.
  FrameTimes battle;
  FrameTimes battleCpu;
  for (FrameTimes* times : {&battle, &battleCpu}) {
    times->seconds.assign(kBattleFrames, 0.0);
    times->seconds.clear();
  }
  double residentAtMinute1 = 0;
  for (int i = 0; i < kBattleFrames; ++i) {
    run.steer(i, true);
    battle.add(run.frame());
    battleCpu.add(run.lastFrameCpuSeconds());
    if (listSlowFrames && battle.seconds.back() > slowFrameSeconds)
      std::fprintf(stderr, "battle frame %d: %.3f ms (%.3f ms of CPU)\n", i,
                   battle.seconds.back() * 1e3, run.lastFrameCpuSeconds() * 1e3);
    // The runner's record of the sound calls is the harness's, not the game's.
    if ((i + 1) % kFramesPerSecond == 0) run.runner().audio().clear();
    if (i + 1 == kFramesPerSecond * 60) residentAtMinute1 = residentMiB();
    if (listSlowFrames && (i + 1) % (kFramesPerSecond * 60) == 0)
      std::fprintf(stderr, "minute %d: %.0f KiB resident\n", (i + 1) / (kFramesPerSecond * 60),
                   residentMiB() * 1024);
  }
  const double residentAtMinute10 = residentMiB();
  if (listSlowFrames)
    std::fprintf(stderr, "audio calls recorded: %zu\n", run.runner().audio().calls().size());
  const double wall = secondsSince(launched);
  const double virtualSeconds = run.runner().timeSeconds();

  if (storeInMemory) {
    report("battle frame, mean, store on a RAM disk", battle.mean() * 1e6, "us");
    report("battle frame, longest, store on a RAM disk", battle.max() * 1e3, "ms");
    report("loading frame, longest, store on a RAM disk", loading.max() * 1e3, "ms");
    report("whole run, speed against real time, store on a RAM disk", virtualSeconds / wall, "x");
    return;
  }
  report("battle frame, mean", battle.mean() * 1e6, "us", 4);
  report("battle frame, 99th percentile", battle.percentile(0.99) * 1e6, "us", 20);
  report("battle frame, longest", battle.max() * 1e3, "ms", 0.1);
  report("battle frame, CPU time, mean (without waits for the disk)", battleCpu.mean() * 1e6, "us");
  report("battle frame, CPU time, 99th percentile", battleCpu.percentile(0.99) * 1e6, "us");
  report("battle frame, CPU time, longest", battleCpu.max() * 1e3, "ms");
  report("loading frame, longest (start button to battle)", loading.max() * 1e3, "ms", 4);
  report("loading frame, longest CPU time (without waits for the disk)", loadingCpu.max() * 1e3,
         "ms");
  report("loading frames (start button to battle)", static_cast<double>(loading.seconds.size()),
         "frames");
  report("whole run, launch to 10 min of battle", wall, "s");
  report("start-up and loading, launch to the battle's first frame", startUp * 1e3, "ms");
  report("whole run, speed against real time, launch to the last frame", virtualSeconds / wall,
         "x");
  report("memory growth, battle minute 1 to 10", (residentAtMinute10 - residentAtMinute1) * 1024,
         "KiB", 256);
  if (auto* battleScene = runner::runningBattle())
    report("enemies on the field at the end",
           static_cast<double>(battleScene->enemyVect.size() + battleScene->npc16Vect.size()),
           "enemies");
}

void picturesRun(const std::string& assetDir) {
  TimedRun run(assetDir, 1);
  run.startBattle();
  // Long enough for the spawner to fill the field to its limits.
  for (int i = 0; i < 40 * kFramesPerSecond; ++i) {
    run.steer(i);
    run.frame();
  }

  const TempFolder folder;
  const auto shoot = [&](int i) {
    const std::string file = (folder.path() / ("shot" + std::to_string(i) + ".png")).string();
    if (!run.runner().screenshot(file).ok()) {
      std::fprintf(stderr, "whole_battle_bench: the screenshot failed\n");
      std::exit(1);
    }
  };
  // The first picture also makes the renderer and uploads every texture.
  const Clock::time_point firstStart = Clock::now();
  shoot(0);
  report("first screenshot (renderer made, textures uploaded)", secondsSince(firstStart) * 1e3,
         "ms");
  constexpr int kShots = 10;
  FrameTimes shots;
  for (int i = 1; i <= kShots; ++i) {
    run.frame();
    const Clock::time_point start = Clock::now();
    shoot(i);
    shots.add(secondsSince(start));
  }
  report("screenshot of the battle (draw, read, PNG, write)", shots.mean() * 1e3, "ms", 25);

  auto renderer = desktop::OffscreenRenderer::create(960, 540);
  if (!renderer) {
    std::fprintf(stderr, "whole_battle_bench: no software renderer\n");
    std::exit(1);
  }
  engine::Scene& scene = *engine::Director::getInstance()->getRunningScene();
  renderer->render(scene);  // uploads every texture once
  constexpr int kDraws = 120;
  FrameTimes draws;
  for (int i = 0; i < kDraws; ++i) {
    run.steer(40 * kFramesPerSecond + i);
    run.frame();
    const Clock::time_point start = Clock::now();
    renderer->render(scene);
    draws.add(secondsSince(start));
  }
  engine::DrawList list;
  scene.visit(list, engine::AffineTransform::identity());
  report("full field drawn by SDL's software renderer, 960 x 540, mean", draws.mean() * 1e3, "ms",
         8);
  report("draw calls, full field", static_cast<double>(renderer->sdlRenderer().lastDrawCallCount()),
         "calls", 40);
  report("draw list commands, full field (one texture each)",
         static_cast<double>(list.commands().size()), "commands");
}

void memoryRun(const std::string& assetDir) {
  TimedRun run(assetDir, 3);
  auto renderer = std::shared_ptr<desktop::OffscreenRenderer>(desktop::OffscreenRenderer::create());
  if (!renderer) {
    std::fprintf(stderr, "whole_battle_bench: no software renderer\n");
    std::exit(1);
  }
  engine::Director::getInstance()->setRenderer(renderer);
  run.startBattle();
  for (int i = 0; i < 60 * kFramesPerSecond; ++i) {
    run.steer(i);
    run.frame();
  }
  report("desktop battle on map 3, drawn every frame: peak resident size", peakResidentMiB(), "MiB",
         128);
  engine::Director::getInstance()->setRenderer(nullptr);
}

// The battle frame as a phone draws it: the logic, then the scene visited
// into the draw list the renderer keeps from frame to frame.
void drawingRun(const std::string& assetDir) {
  constexpr int kBattleFrames = 3 * 60 * kFramesPerSecond;
  TimedRun run(assetDir, 1);
  run.startBattle();
  engine::DrawList list;
  FrameTimes frames;
  FrameTimes drawing;  // the draw list's part of each frame
  frames.seconds.reserve(kBattleFrames);
  drawing.seconds.reserve(kBattleFrames);
  for (int i = 0; i < kBattleFrames; ++i) {
    run.steer(i, true);
    engine::TextureCache::getInstance()->waitForAsyncLoads();
    const Clock::time_point start = Clock::now();
    run.runner().runFrames(1);
    const Clock::time_point drawStart = Clock::now();
    list.clear();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
      scene->visit(list, engine::AffineTransform::identity());
    const Clock::time_point end = Clock::now();
    frames.add(std::chrono::duration<double>(end - start).count());
    drawing.add(std::chrono::duration<double>(end - drawStart).count());
  }
  report("battle frame with the draw list, mean", frames.mean() * 1e6, "us", 15);
  report("the draw list's part of it, mean", drawing.mean() * 1e6, "us");
}

std::size_t enemiesOnTheField() {
  HelloWorld* battle = runner::runningBattle();
  return battle ? battle->enemyVect.size() + battle->npc16Vect.size() : 0;
}

// The battle of map 1 with every kind's limit raised so that about 1200
// enemies share the field, filled before the timing starts; the cost per
// enemy is set beside the normal field's.
void crowdRun(const std::string& assetDir) {
  constexpr std::size_t kCrowd = 1200;
  constexpr int kTimedFrames = 60 * kFramesPerSecond;
  TimedRun run(assetDir, 1);
  run.startBattle();
  // The normal field first, filled to its limits, for the cost per enemy.
  FrameTimes normal;
  for (int i = 0; i < 60 * kFramesPerSecond; ++i) {
    run.steer(i, true);
    const double wall = run.frame();
    if (i >= 40 * kFramesPerSecond) normal.add(wall);
  }
  const double normalEnemies = static_cast<double>(enemiesOnTheField());
  HelloWorld* battle = runner::runningBattle();
  if (!battle) {
    std::fprintf(stderr, "whole_battle_bench: no battle for the crowd\n");
    std::exit(1);
  }
  std::int32_t total = 0;
  for (std::int32_t limit : battle->enemyLimits[0]) total += limit;
  const double raise = static_cast<double>(kCrowd) / std::max(1, total);
  for (int kind = 0; kind < 16; ++kind) {
    battle->enemyLimits[0][kind] =
        static_cast<std::int32_t>(std::lround(battle->enemyLimits[0][kind] * raise));
    battle->enemySpawnIntervals[0][kind] = std::min(battle->enemySpawnIntervals[0][kind], 0.02f);
  }
  // Spawn ticks without frames between them, as many as it takes (a tick
  // adds one enemy of each kind below its limit), then a few seconds of
  // play for the new enemies to be on their way.
  for (int i = 0; i < 10000 && enemiesOnTheField() < kCrowd * 98 / 100; ++i)
    battle->enemyUpdate(1.0f);
  for (int i = 0; i < 5 * kFramesPerSecond; ++i) {
    run.steer(i, true);
    run.frame();
  }
  FrameTimes crowd;
  crowd.seconds.reserve(kTimedFrames);
  double enemies = 0;
  for (int i = 0; i < kTimedFrames; ++i) {
    run.steer(i, true);
    // Topped up between the timed frames: the player's blows and the cull
    // of those that wander off thin the crowd.
    if (enemiesOnTheField() < kCrowd * 95 / 100) battle->enemyUpdate(1.0f);
    crowd.add(run.frame());
    enemies += static_cast<double>(enemiesOnTheField());
  }
  enemies /= kTimedFrames;
  report("battle frame, mean, 1200 enemies", crowd.mean() * 1e6, "us", 60);
  report("enemies on the field, 1200 enemies (mean)", enemies, "enemies");
  if (normalEnemies > 0 && enemies > 0) {
    report("cost per enemy, 1200 enemies against the normal field",
           (crowd.mean() / enemies) / (normal.mean() / normalEnemies), "x", 1.5);
  }
}

// The floor: the same enemies' work on plain arrays, with nothing of the
// engine between. Each of 88 enemies walks legs towards a point at its pace,
// plays its walk loop (a new picture every 0.1 s), has its blood bar follow
// it and takes its depth from its height; the field's order is then sorted.
void floorRun() {
  constexpr int kEnemies = 88;
  constexpr int kFrames = 60 * kFramesPerSecond;
  constexpr float kDt = 1.0f / kFramesPerSecond;
  struct Enemies {
    std::vector<float> x, y, toX, toY, speed, animSeconds, barX, barY;
    std::vector<int> picture, depth, order;
  } e;
  const auto sized = [&](auto& v) { v.resize(kEnemies); };
  sized(e.x), sized(e.y), sized(e.toX), sized(e.toY), sized(e.speed), sized(e.animSeconds);
  sized(e.barX), sized(e.barY), sized(e.picture), sized(e.depth), sized(e.order);
  std::uint32_t seed = 1;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kEnemies; ++i) {
    e.x[i] = next() * 2880, e.y[i] = next() * 1620, e.toX[i] = next() * 2880;
    e.toY[i] = next() * 1620, e.speed[i] = 40 + next() * 60, e.order[i] = i;
  }
  FrameTimes frames;
  frames.seconds.reserve(kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kEnemies; ++i) {
      const float dx = e.toX[i] - e.x[i];
      const float dy = e.toY[i] - e.y[i];
      const float distance = std::sqrt(dx * dx + dy * dy);
      const float step = e.speed[i] * kDt;
      if (distance <= step) {
        e.x[i] = e.toX[i], e.y[i] = e.toY[i];
        e.toX[i] = next() * 2880, e.toY[i] = next() * 1620;
      } else {
        e.x[i] += dx / distance * step, e.y[i] += dy / distance * step;
      }
      e.animSeconds[i] += kDt;
      e.picture[i] = static_cast<int>(e.animSeconds[i] / 0.1f) % 8;
      e.barX[i] = e.x[i], e.barY[i] = e.y[i] + 110;
      e.depth[i] = -static_cast<int>(e.y[i]);
    }
    std::sort(e.order.begin(), e.order.end(),
              [&](int a, int b) { return e.depth[a] < e.depth[b]; });
    frames.add(secondsSince(start));
  }
  report("floor: the same enemies' work on plain arrays, mean", frames.mean() * 1e6, "us");
}

// One whole run, launch to ten minutes of battle, and out: scripts/bench
// times the process and divides the virtual seconds printed by it.
void wholeRun(const std::string& assetDir) {
  TimedRun run(assetDir, 1);
  run.startBattle();
  for (int i = 0; i < 10 * 60 * kFramesPerSecond; ++i) {
    run.steer(i, true);
    run.runner().runFrames(1);
  }
  report("virtual seconds of the whole run", run.runner().timeSeconds(), "s");
}

void printFigures() {
  std::printf("[\n");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    std::printf("  {\"name\": \"%s\", \"value\": %.6g, \"unit\": \"%s\", \"target\": ",
                f.name.c_str(), f.value, f.unit.c_str());
    if (f.target) {
      const bool met = f.atLeast ? f.value >= *f.target : f.value <= *f.target;
      std::printf("%.6g, \"met\": %s}", *f.target, met ? "true" : "false");
    } else {
      std::printf("null, \"met\": null}");
    }
    std::printf("%s\n", i + 1 < figures.size() ? "," : "");
  }
  std::printf("]\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: whole_battle_bench ASSET_DIR "
                 "[logic|pictures|memory|drawing|crowd|floor|run ...]\n");
    return 2;
  }
  const std::string assetDir = argv[1];
  std::vector<std::string> parts(argv + 2, argv + argc);
  if (parts.empty()) parts = {"logic", "pictures", "memory"};
  for (const std::string& part : parts) {
    if (part == "logic") {
      logicRun(assetDir);
      logicRun(assetDir, true);
    } else if (part == "pictures") {
      picturesRun(assetDir);
    } else if (part == "memory") {
      memoryRun(assetDir);
    } else if (part == "drawing") {
      drawingRun(assetDir);
    } else if (part == "crowd") {
      crowdRun(assetDir);
    } else if (part == "floor") {
      floorRun();
    } else if (part == "run") {
      wholeRun(assetDir);
    } else {
      std::fprintf(stderr, "whole_battle_bench: unknown part %s\n", part.c_str());
      return 2;
    }
  }
  printFigures();
  return 0;
}

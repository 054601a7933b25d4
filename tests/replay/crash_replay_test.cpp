// What a crash leaves: the desktop game, as a process of its own, ends in a
// battle by SIGKILL, SIGSEGV, SIGABRT or an uncaught exception, and the
// run's replay it streamed plays headless (the built program) to its last
// whole frame with status 0. The built program killed on the title the same
// way, beside the runs' replays it keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/headless/scene_query.h"
#include "app/replay/replay.h"
#include "app/sdl/desktop_game.h"
#include "app/sdl/desktop_session.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/texture_cache.h"
#include "game/shell/game_app.h"
#include "tests/scenarios/desktop_recording.h"
#include "tests/support/temp_folder.h"

namespace {

struct Ended {
  int status = 0;  // waitpid's
  std::string err;
};

// Runs the built program with `args` and `env` added to this environment,
// its standard error kept; `whileRunning` (given the child's id) runs
// before it is waited for.
Ended runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::string& errFile,
                 const std::function<void(pid_t)>& whileRunning = nullptr) {
  const pid_t child = ::fork();
  if (child == 0) {
    for (const std::string& pair : env) ::putenv(const_cast<char*>(pair.c_str()));
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(GAME_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(GAME_BINARY, argv.data());
    ::_exit(127);
  }
  if (whileRunning) whileRunning(child);
  Ended ended;
  ::waitpid(child, &ended.status, 0);
  ended.err = readFile(errFile);
  return ended;
}

// The runs' replays in `folder`.
std::vector<std::string> runFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with("run-")) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::size_t framesIn(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\nframe "); at != std::string::npos;
       at = text.find("\nframe ", at + 1))
    ++count;
  return count;
}

// The line of the last frame in `text`.
std::size_t lastFrameLine(const std::string& text) {
  const auto start = text.begin() + static_cast<std::ptrdiff_t>(text.rfind("\nframe ") + 1);
  return static_cast<std::size_t>(std::count(text.begin(), start, '\n')) + 1;
}

enum class Crash { Kill, Segfault, Abort, Exception };

// Into a battle from the title's start button, walking and attacking, then
// at battle frame 300 the crash (the frame it came at written first).
bool playThenCrash(desktop::DesktopSession& session, std::uint64_t frame, Crash crash,
                   const std::string& crashFrameFile) {
  static std::uint64_t battleFrom = 0;
  if (frame == 30) {
    engine::Node* start =
        runner::findFrontMostByName(engine::Director::getInstance()->getRunningScene(), "Button_2");
    if (!start) return false;
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    const engine::Vec2 at = runner::worldCentreOf(*start);
    e.button.x = static_cast<int>(at.x * desktop_recording::kWindowWidth / 960.0f);
    e.button.y = static_cast<int>((540.0f - at.y) * desktop_recording::kWindowHeight / 540.0f);
    e.type = SDL_MOUSEBUTTONDOWN;
    session.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    session.handleEvent(e);
  }
  if (battleFrom == 0) {
    if (runner::runningSceneName() == "battle") battleFrom = frame;
    // The loader's completions land a frame or two after their requests.
    if (frame % 3 == 0) engine::TextureCache::getInstance()->waitForAsyncLoads();
    return frame < 1200;
  }
  const std::uint64_t t = frame - battleFrom;
  SDL_Event key{};
  key.key.keysym.sym = t < 150 ? SDLK_RIGHT : SDLK_j;
  key.type = t % 20 < 10 ? SDL_KEYDOWN : SDL_KEYUP;
  if (t % 10 == 0) session.handleEvent(key);
  if (t < 300) return true;
  writeFile(crashFrameFile, std::to_string(frame));
  switch (crash) {
    case Crash::Kill:
      ::kill(::getpid(), SIGKILL);
      break;
    case Crash::Segfault:
      ::raise(SIGSEGV);
      break;
    case Crash::Abort:
      std::abort();
    case Crash::Exception:
      throw std::runtime_error("a fault in the game");
  }
  return false;
}

struct ChildRun {
  const TempFolder* folder;
  Crash crash;
};

void* runTheGame(void* argument) {
  const ChildRun& run = *static_cast<const ChildRun*>(argument);
  runner::GameStateWatcher watcher;
  desktop::DesktopOptions options = desktop_recording::recordingOptions(
      *run.folder, watcher, 9,
      [crash = run.crash, file = run.folder->file("crash-frame")](desktop::DesktopSession& session,
                                                                  std::uint64_t frame) {
        return playThenCrash(session, frame, crash, file);
      });
  options.recordFile.clear();
  options.dumpFile.clear();
  options.storeFile = run.folder->file("settings.store");
  options.replayFolder = run.folder->file("replays");
  options.keptRunReplays = 5;
  desktop::runDesktopGame(options);
  return nullptr;
}

// The desktop game in a child process of this test, on SDL's dummy drivers
// and a clock that moves a 60th of a second a reading; the child never
// comes back from the crash. Gives waitpid's status.
int crashInAChild(const TempFolder& folder, Crash crash) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    // On a bare thread nothing catches an exception, as nothing does in the
    // program's main: it ends the process where it is thrown, unwinding
    // nothing (a handler on the way, even a noexcept one, would unwind).
    ChildRun run{&folder, crash};
    pthread_t game;
    if (::pthread_create(&game, nullptr, runTheGame, &run) == 0) ::pthread_join(game, nullptr);
    ::_exit(0);  // the battle never came
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(CrashReplay, ACrashInABattleLeavesAReplayThatPlaysToItsLastWholeFrame) {
  const struct {
    const char* label;
    Crash crash;
  } cases[] = {
      {"SIGKILL", Crash::Kill},
      {"SIGSEGV", Crash::Segfault},
      {"SIGABRT", Crash::Abort},
      {"an uncaught exception", Crash::Exception},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const int status = crashInAChild(folder, c.crash);
    // Under the sanitizers a fault ends with their report and status; it
    // never ends well.
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not crash";
    if (c.crash == Crash::Kill) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    const std::vector<std::string> runs = runFiles(folder.file("replays"));
    ASSERT_EQ(runs.size(), 1u);
    const std::string replay = readFile(runs[0]);
    EXPECT_EQ(replay.find("\nend "), std::string::npos);
    // At most a second of play is lost: the recorder hands its frames on
    // every half second of the clock (a 60th of a second a reading here, at
    // least one reading a frame), and the writer thread may still hold the
    // last hand-over when the process dies. 60 frames, and the one that
    // crashed.
    const std::size_t crashFrame = std::stoul(readFile(folder.file("crash-frame")));
    const std::size_t frames = framesIn(replay);
    EXPECT_LE(frames, crashFrame);
    EXPECT_GE(frames + 61, crashFrame);

    const Ended played =
        runProgram({"--headless", "--replay", runs[0], "--dump", folder.file("replayed.json")}, {},
                   folder.file("replay.err"));
    ASSERT_TRUE(WIFEXITED(played.status));
    EXPECT_EQ(WEXITSTATUS(played.status), 0) << played.err;
    EXPECT_EQ(played.err, "game --headless: replay " + runs[0] +
                              " has no end line (a crash or a copy cut short): played to its last "
                              "whole frame, frame " +
                              std::to_string(frames) + " at line " +
                              std::to_string(lastFrameLine(replay)) + "\n");
    const std::string dump = readFile(folder.file("replayed.json"));
    EXPECT_NE(dump.find("\"scene\":\"battle\""), std::string::npos) << dump.substr(0, 300);
  }
}

// Waits until the newest run's replay in `folder` holds `frames` frames (the program is paced in
// real time); false after 30 s.
bool waitForFrames(const std::string& folder, std::size_t frames) {
  for (int i = 0; i < 300; ++i) {
    // This run's file is the newest: it sorts after the old ones.
    const std::vector<std::string> runs = runFiles(folder);
    if (!runs.empty() && framesIn(readFile(runs.back())) >= frames) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(CrashReplay, TheProgramKilledLeavesItsReplayBesideTheLastRuns) {
  TempFolder folder;
  const std::string replays = folder.file("data/pocket-brawl/replays");
  // Six earlier runs (long ago) and an F3 recording.
  for (int day = 1; day <= 6; ++day)
    writeFile(replays + "/run-2020010" + std::to_string(day) + "-120000-1.txt", "old");
  writeFile(replays + "/replay-20200101-120000.txt", "kept");
  const std::vector<std::string> env{"XDG_DATA_HOME=" + folder.file("data"),
                                     "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                     "SDL_RENDER_DRIVER=software",
                                     // Drawn straight into the window's memory: no graphics
                                     // driver is loaded (nor leaves its allocations).
                                     "SDL_FRAMEBUFFER_ACCELERATION=0"};

  // Killed once its replay holds a second of the title.
  const Ended killed = runProgram(
      {"--seconds", "60", "--mute", "--seed", "3", "--store", folder.file("settings.store")}, env,
      folder.file("game.err"), [&](pid_t child) {
        EXPECT_TRUE(waitForFrames(replays, 60));
        ::kill(child, SIGKILL);
      });
  ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL) << killed.err;
  std::vector<std::string> runs = runFiles(replays);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(std::filesystem::path(runs[0]).filename(), "run-20200103-120000-1.txt");
  EXPECT_EQ(readFile(replays + "/replay-20200101-120000.txt"), "kept");
  const std::string replay = runs.back();
  const Ended played =
      runProgram({"--headless", "--replay", replay, "--dump", folder.file("replayed.json")}, {},
                 folder.file("replay.err"));
  ASSERT_TRUE(WIFEXITED(played.status));
  EXPECT_EQ(WEXITSTATUS(played.status), 0) << played.err;
  EXPECT_NE(played.err.find("has no end line (a crash or a copy cut short): played to its last "
                            "whole frame, frame "),
            std::string::npos)
      << played.err;
  EXPECT_NE(readFile(folder.file("replayed.json")).find("\"scene\":\"title\""), std::string::npos);

  // A copy cut inside its last frame's line plays to the frame before; one
  // with a damaged frame among the others is refused, naming the line.
  const std::string text = readFile(replay);
  const std::size_t frames = framesIn(text);
  writeFile(folder.file("cut.txt"), text.substr(0, text.size() - 4));
  const Ended cut =
      runProgram({"--headless", "--replay", folder.file("cut.txt")}, {}, folder.file("cut.err"));
  ASSERT_TRUE(WIFEXITED(cut.status));
  EXPECT_EQ(WEXITSTATUS(cut.status), 0) << cut.err;
  EXPECT_NE(cut.err.find("played to its last whole frame, frame " + std::to_string(frames - 1) +
                         " at line "),
            std::string::npos)
      << cut.err;
  std::string damaged = text;
  const std::size_t middle = damaged.find("\nframe ", damaged.size() / 2) + 1;
  damaged.replace(middle, damaged.find('\n', middle) - middle, "frame 0.01 x");
  writeFile(folder.file("damaged.txt"), damaged);
  const Ended refused = runProgram({"--headless", "--replay", folder.file("damaged.txt")}, {},
                                   folder.file("damaged.err"));
  ASSERT_TRUE(WIFEXITED(refused.status));
  EXPECT_EQ(WEXITSTATUS(refused.status), 2);
  EXPECT_EQ(
      refused.err,
      "game --headless: replay " + folder.file("damaged.txt") + ": line " +
          std::to_string(std::count(damaged.begin(),
                                    damaged.begin() + static_cast<std::ptrdiff_t>(middle), '\n') +
                         1) +
          ": frame: \"x\" is not a clock reading\n");

  // A run that ends well leaves a whole replay, and still five.
  const Ended left = runProgram(
      {"--seconds", "1", "--mute", "--seed", "3", "--store", folder.file("settings.store")}, env,
      folder.file("game2.err"));
  ASSERT_TRUE(WIFEXITED(left.status)) << left.err;
  EXPECT_EQ(WEXITSTATUS(left.status), 0) << left.err;
  runs = runFiles(replays);
  ASSERT_EQ(runs.size(), 5u);
  const std::string whole = readFile(runs.back());
  EXPECT_NE(whole.find("\nend " + std::to_string(framesIn(whole)) + "\n"), std::string::npos);
  const Ended again =
      runProgram({"--headless", "--replay", runs.back()}, {}, folder.file("replay2.err"));
  ASSERT_TRUE(WIFEXITED(again.status));
  EXPECT_EQ(WEXITSTATUS(again.status), 0) << again.err;
  EXPECT_EQ(again.err, "");
}

}  // namespace

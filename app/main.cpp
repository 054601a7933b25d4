/*
 * Chooses what the program does from its first argument: a run without a window, a check of the
 * asset tree, the usage text, or, for all else, the game in a window. The mode words count only in
 * first place. For the windowed game, main fills a DesktopOptions with defaults and callbacks,
 * lets the command line change it, then hands it over. The callbacks hold references to main's
 * locals, which live until runDesktopGame returns.
 */
#include <SDL_keycode.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/check_assets.h"
#include "app/headless/headless_runner.h"
#include "app/headless/state_json.h"
#include "app/play_aid.h"
#include "app/replay/run_replays.h"
#include "app/sdl/desktop_game.h"
#include "app/sdl/desktop_options.h"
#include "game/shell/game_app.h"

namespace {

// Ends on the "Desktop options:" heading because printUsage puts desktop::kDesktopUsage straight
// after it.
constexpr const char* kUsage =
    "usage: game [desktop options]          play the game in a window\n"
    "       game --headless [options]      run the game without a window, in virtual time\n"
    "       game --check-assets [--assets DIR]  check the asset tree\n"
    "\n"
    "Desktop options:\n";

constexpr const char* kHeadlessUsage =
    "\n"
    "Headless options:\n"
    "  --assets DIR         the asset tree (default: <bin>/../assets)\n"
    "  --store FILE         the settings store (default: a fresh one, removed at exit)\n"
    "  --seed N             seed of the random choices (default 1)\n"
    "  --script FILE        commands to run, one a line ('-' for standard input)\n"
    "  --seconds S          end the run at S seconds of virtual time\n"
    "  --dump FILE          write the state as JSON when the run ends\n"
    "  --replay FILE        play a replay recorded by the desktop game (with --dump,\n"
    "                       --screenshot-every and --summary only)\n"
    "  --music on|off       what the host answers when asked for music (default on)\n"
    "  --host-missing NAMES host operations that cannot be resolved (comma-separated)\n"
    "  --host-null-instance the host's activity is null\n"
    "  --set KEY=VALUE      a stored integer or true/false, as if saved earlier (repeatable)\n"
    "  --screenshot-every SECONDS DIR  write a picture every SECONDS of virtual time into DIR\n"
    "  --summary            print a short account of the game when the run ends\n"
    "  --autoplay           the automatic player plays (a script still runs beside it)\n"
    "  --debug-shapes       draw the collision shapes over the pictures\n"
    "\n"
    "README describes the keyboard layout and the headless script commands.\n";

// The built asset tree sits next to the program's folder: <bin>/../assets.
std::string defaultAssetDir(const char* argv0) {
  // With an error code given, these calls report failure instead of throwing. Where /proc/self/exe
  // can't be read, argv[0] is taken relative to the working directory.
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  // The first parent_path drops the program's name, the second its folder: /opt/game/bin/game
  // gives /opt/game/assets.
  return (program.parent_path().parent_path() / "assets").string();
}

void printUsage(std::FILE* out) {
  std::fputs(kUsage, out);
  std::fputs(desktop::kDesktopUsage, out);
  std::fputs(kHeadlessUsage, out);
}

}  // namespace

int main(int argc, char** argv) {
  // Each line reaches a file or a pipe as it is said, as it does a terminal,
  // so that nothing said is lost however the program ends.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The mode word is cut off, so the runner sees only its own options.
  if (!args.empty() && args[0] == "--headless")
    return runner::runHeadless({args.begin() + 1, args.end()}, defaultAssetDir(argv[0]));
  if (!args.empty() && args[0] == "--check-assets") {
    // Just two forms are taken here: the word alone, or followed by --assets and a folder. Any
    // other form goes on to the desktop parser with the word still in args.
    if (args.size() == 1) return runAssetCheck(defaultAssetDir(argv[0]));
    if (args.size() == 3 && args[1] == "--assets") return runAssetCheck(args[2]);
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    printUsage(stdout);
    return 0;
  }

  desktop::DesktopOptions options;
  // Set before parsing, so it stands as the default when the command line names no folder.
  options.assetDir = defaultAssetDir(argv[0]);
  options.makeApplication = [] { return std::make_unique<GameApp>(); };
  // Every run leaves its replay, so that a crash can be played again.
  options.keptRunReplays = replay::kKeptRunReplays;
  // Made after the options are read, so that --seed reaches the player too.
  options.makeAid = [&options]() -> std::unique_ptr<desktop::DesktopAid> {
    auto aid = std::make_unique<GamePlayAid>(static_cast<std::uint64_t>(options.seed.value_or(1)));
    // keyDown flips the switch and a new aid starts with it off, so one press turns the player on;
    // a second would turn it off again.
    if (options.autoplay) (void)aid->keyDown(SDLK_F2);  // the player's own switch
    return aid;
  };
  // The state at exit (--dump), as the headless runner writes it.
  runner::GameStateWatcher watcher;
  // Both callbacks share one watcher, so the state described at exit comes from the object that
  // was called after the frames.
  options.afterFrame = [&watcher] { watcher.afterFrame(); };
  options.describeState = [&watcher](const desktop::DesktopOptions::RunState& state) {
    return watcher.stateJson(state.timeSeconds, state.frame, state.sounds);
  };
  // A refused command line ends with status 2 and the usage on stderr, before any window run
  // starts.
  if (engine::Status parsed = desktop::parseDesktopOptions(args, options); !parsed) {
    std::fprintf(stderr, "game: %s\n\n", parsed.error().c_str());
    printUsage(stderr);
    return 2;
  }
  return desktop::runDesktopGame(options);
}

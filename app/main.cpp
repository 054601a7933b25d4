#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/check_assets.h"
#include "app/headless/headless_runner.h"

namespace {

constexpr const char* kUsage =
    "usage: game --headless [options]      run the game without a window, in virtual time\n"
    "       game --check-assets [--assets DIR]  check the asset tree\n"
    "\n"
    "  --assets DIR         the asset tree (default: <bin>/../assets)\n"
    "  --store FILE         the settings store (default: a fresh one, removed at exit)\n"
    "  --seed N             seed of the random choices (default 1)\n"
    "  --script FILE        commands to run, one a line ('-' for standard input)\n"
    "  --seconds S          end the run at S seconds of virtual time\n"
    "  --dump FILE          write the state as JSON when the run ends\n"
    "  --music on|off       what the host answers when asked for music (default on)\n"
    "  --host-missing NAMES host operations that cannot be resolved (comma-separated)\n"
    "  --host-null-instance the host's activity is null\n"
    "  --set KEY=VALUE      a stored integer or true/false, as if saved earlier (repeatable)\n"
    "\n"
    "The desktop window is not there yet; README describes the script commands.\n";

// The built asset tree sits next to the program's folder: <bin>/../assets.
std::string defaultAssetDir(const char* argv0) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  return (program.parent_path().parent_path() / "assets").string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--headless")
    return runner::runHeadless({args.begin() + 1, args.end()}, defaultAssetDir(argv[0]));
  if (!args.empty() && args[0] == "--check-assets") {
    if (args.size() == 1) return runAssetCheck(defaultAssetDir(argv[0]));
    if (args.size() == 3 && args[1] == "--assets") return runAssetCheck(args[2]);
  }
  std::fputs(kUsage, args.empty() ? stdout : stderr);
  return args.empty() ? 0 : 2;
}

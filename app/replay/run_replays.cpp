/*
 * Gives each run of the game its own replay file in a folder and keeps the number of such files
 * bounded. streamRunReplay() makes the folder, prunes old files, then has the recorder stream into
 * a newly named one. Pruning relies on the naming, as age is read from the name and not from the
 * file's own times.
 */
#include "app/replay/run_replays.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/replay/replay_recorder.h"

namespace replay {
namespace {

// Naming and pruning share these two, so that every file made here is also found when pruning.
constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kRunSuffix = ".txt";

}  // namespace

// Fields are zero-padded and run from year to second, so sorting by name sorts by local time:
// 09:05:07 becomes "090507".
std::string runReplayName(std::time_t launch, long pid) {
  std::tm local{};
  ::localtime_r(&launch, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kRunPrefix) + stamp + "-" + std::to_string(pid) + std::string(kRunSuffix);
}

void pruneRunReplays(const std::string& folder, std::size_t keep) {
  std::error_code error;
  std::vector<std::string> runs;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kRunPrefix) && name.ends_with(kRunSuffix) && it->is_regular_file(error))
      runs.push_back(name);
  }
  if (runs.size() <= keep) return;
  // The names begin with the launch's time: the oldest sort first.
  std::sort(runs.begin(), runs.end());
  // Adding `keep` to the index avoids an unsigned subtraction. With 7 runs and 5 to keep, indexes
  // 0 and 1 are removed. A failed removal does not stop the others.
  for (std::size_t i = 0; i + keep < runs.size(); ++i)
    std::filesystem::remove(std::filesystem::path(folder) / runs[i], error);
}

engine::Result<std::string> streamRunReplay(ReplayRecorder& recorder, const std::string& folder,
                                            std::size_t keep) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return engine::Error{"replays \"" + folder + "\": cannot make the folder: " + error.message()};
  // One place is left for the file about to be made. The test for 0 keeps the unsigned value from
  // wrapping to a huge limit that would prune nothing.
  pruneRunReplays(folder, keep > 0 ? keep - 1 : 0);
  const std::string file =
      (std::filesystem::path(folder) / runReplayName(std::time(nullptr), ::getpid())).string();
  if (engine::Status started = recorder.streamRunTo(file); !started)
    return engine::Error{started.error()};
  return file;
}

}  // namespace replay

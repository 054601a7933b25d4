#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "engine/base/result.h"

namespace replay {

class ReplayRecorder;

/// How many runs' replays the desktop game keeps (this one included).
inline constexpr std::size_t kKeptRunReplays = 5;

/// The file name of a run's replay: "run-YYYYMMDD-HHMMSS-PID.txt", the
/// launch in local time and the process id (two copies of the game launched
/// in the same second get two files).
std::string runReplayName(std::time_t launch, long pid);

/// Removes the oldest runs' replays ("run-*.txt", oldest by name) in
/// `folder` until at most `keep` remain. Other files (F3's recordings) are
/// left alone, and so is whatever cannot be removed.
void pruneRunReplays(const std::string& folder, std::size_t keep);

/// Makes `folder` if need be, removes the oldest runs' replays so that with
/// this run's at most `keep` remain, and streams `recorder` into a new file
/// there named after the launch (now) and this process. Gives the file, or
/// an error that names it.
engine::Result<std::string> streamRunReplay(ReplayRecorder& recorder, const std::string& folder,
                                            std::size_t keep = kKeptRunReplays);

}  // namespace replay

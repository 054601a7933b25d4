/*
 * Every overload ends in the two-argument logError, so the process-wide mute flag is tested in
 * that one place before a line goes to stderr.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace engine {
namespace {

std::atomic<bool> muted{false};

}  // namespace

void setLogMuted(bool mute) {
  muted.store(mute, std::memory_order_relaxed);
}

void logError(LogSource source, std::string_view message) {
  if (muted.load(std::memory_order_relaxed)) return;
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(source.name.size()), source.name.data(),
               static_cast<int>(message.size()), message.data());
}

void logError(std::string_view message) {
  logError(LogSource{"engine"}, message);
}

void logErrorOnce(LogSource source, std::string_view key, std::string_view message) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> seen;
  {
    std::lock_guard lock(mutex);
    // The key is recorded before the mute test, so one first met while muted stays silent after
    // unmuting. The source plays no part in the match.
    if (!seen.emplace(key).second) return;
  }
  logError(source, message);
}

void logErrorOnce(std::string_view key, std::string_view message) {
  logErrorOnce(LogSource{"engine"}, key, message);
}

}  // namespace engine

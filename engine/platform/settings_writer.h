#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/result.h"

namespace engine {

/// The durable half of a settings store's flush, on a thread of its own, so
/// that the main thread only hands over the content: the temporary file,
/// its sync, the rename and the sync of the folder (writeFileAtomically)
/// happen here.
///
/// Contents are written in the order they are handed over; one that is
/// still waiting when a newer one comes is dropped (the newer one holds all
/// it held), so the file only ever goes forward. Whatever the moment of a
/// kill, the file is one whole content that was handed over, and never older
/// than the last write that completed.
class SettingsWriter {
 public:
  /// Asked on the writer's thread right before each write: an error stops
  /// that write, which then fails with it (the file is left as it is).
  using Guard = std::function<Status()>;

  /// Writes to `path` (already free of symbolic links) with mode 0600, and
  /// calls `written` (if set) on its thread after each write that succeeded,
  /// before the write counts as done for wait(). `guard` (if set) may refuse
  /// a write (a store whose lock no longer holds).
  explicit SettingsWriter(std::string path, std::function<void()> written = {}, Guard guard = {});
  /// Finishes the write in progress and the one waiting, then stops.
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  /// Hands over the content to write next; returns at once.
  void write(std::string content);
  /// Blocks until everything handed over is written. Returns the error of the
  /// last write if it failed.
  Status wait();
  /// The error of the last completed write, if it failed and nothing newer
  /// was handed over since; cleared by the call. Does not block.
  std::optional<std::string> takeFailure();

  /// Waits for every writer of this process that writes to `path`, so that
  /// a store opened on a file reads what was flushed to it before.
  static void waitForWritesTo(const std::string& path);

 private:
  void run();

  const std::string path_;
  const std::function<void()> written_;
  const Guard guard_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;  // the next content to write
  bool stopping_ = false;
  std::uint64_t handedOver_ = 0;        // contents handed over so far
  std::uint64_t completed_ = 0;         // the number of the last content written or dropped
  std::optional<std::string> failure_;  // error of the last write, until taken
  std::thread thread_;                  // last: starts once the rest is ready
};

}  // namespace engine

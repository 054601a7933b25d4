#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/result.h"

namespace replay {

/// A new file written from a thread of its own: append() hands bytes over
/// and returns at once, so that the frame that appends never waits for the
/// disk; the thread hands them to the kernel with write(), where they
/// survive the program's end however it comes (a crash, a kill), though not
/// the machine's (nothing is synced). The bytes waiting are bounded: past
/// kMaxWaitingBytes the file gives up (the disk does not keep up) rather
/// than grow. The calls come from one thread.
class StreamedFile {
 public:
  static constexpr std::size_t kMaxWaitingBytes = std::size_t{16} << 20;

  /// Creates `file` (which must not exist yet: no other file is ever
  /// overwritten) with mode 0644; the error names the file.
  static engine::Result<std::unique_ptr<StreamedFile>> create(const std::string& file);
  /// Writes what is waiting, closes the file and ends the thread.
  ~StreamedFile();
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  /// Queues `bytes` for the file. Ignored once the file has failed.
  void append(std::string bytes);
  /// Waits until everything appended so far is in the kernel's hands (or
  /// has failed).
  void waitUntilWritten();
  /// The first failure, naming the file; empty while all is well.
  std::string error() const;
  const std::string& path() const { return path_; }

 private:
  StreamedFile(std::string path, int fd);
  void writeLoop();

  const std::string path_;
  const int fd_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::string waiting_;   // appended, not yet taken by the thread
  bool writing_ = false;  // the thread holds bytes it has not written yet
  bool closing_ = false;
  std::string error_;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace replay

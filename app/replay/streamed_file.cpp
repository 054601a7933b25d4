/*
 * Passes bytes from the appending thread to one writer thread through a single buffer guarded by
 * mutex_. append() fills waiting_ and signals wake_; writeLoop() takes the whole buffer, writes it
 * with the lock released and signals written_. Once error_ is set, append() drops what it is
 * given, and the destructor's closing_ ends the loop only when the buffer is empty.
 */
#include "app/replay/streamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace replay {

engine::Result<std::unique_ptr<StreamedFile>> StreamedFile::create(const std::string& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    return engine::Error{"replay \"" + file + "\": cannot create: " + std::strerror(errno)};
  return std::unique_ptr<StreamedFile>(new StreamedFile(file, fd));
}

StreamedFile::StreamedFile(std::string path, int fd)
    : path_(std::move(path)), fd_(fd), thread_([this] { writeLoop(); }) {}

StreamedFile::~StreamedFile() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
  ::close(fd_);
}

void StreamedFile::append(std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    if (!error_.empty() || bytes.empty()) return;
    // Bytes the thread has already taken do not count here. With 10 bytes of room left, 10 more
    // still fit and 11 fail the file.
    if (waiting_.size() + bytes.size() > kMaxWaitingBytes) {
      error_ = "replay \"" + path_ + "\": the disk does not keep up; the rest is not written";
      waiting_.clear();
      written_.notify_all();
      return;
    }
    if (waiting_.empty()) {
      waiting_ = std::move(bytes);
    } else {
      waiting_ += bytes;
    }
  }
  wake_.notify_one();
}

void StreamedFile::waitUntilWritten() {
  std::unique_lock lock(mutex_);
  // A failure also ends the wait, even while writing_ is still true.
  written_.wait(lock, [this] { return (waiting_.empty() && !writing_) || !error_.empty(); });
}

std::string StreamedFile::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void StreamedFile::writeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !waiting_.empty() || closing_; });
    if (waiting_.empty()) return;  // closing, and all is written
    std::string bytes = std::move(waiting_);
    // A moved-from string has no promised content, and the wait above relies on waiting_ being
    // empty.
    waiting_.clear();
    writing_ = true;
    lock.unlock();
    std::string failure;
    // write() may take only part: if 4 of 10 bytes go, the next call starts at 4 with 6 left.
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = ::write(fd_, bytes.data() + at, bytes.size() - at);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        failure = "replay \"" + path_ +
                  "\": cannot write: " + (wrote < 0 ? std::strerror(errno) : "nothing was written");
        break;
      }
      at += static_cast<std::size_t>(wrote);
    }
    lock.lock();
    writing_ = false;
    // append() may have failed the file while the lock was released; that earlier error stays.
    if (!failure.empty() && error_.empty()) {
      error_ = std::move(failure);
      waiting_.clear();
    }
    written_.notify_all();
  }
}

}  // namespace replay

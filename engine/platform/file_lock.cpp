#include "engine/platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), identity_(std::exchange(other.identity_, std::nullopt)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    identity_ = std::exchange(other.identity_, std::nullopt);
  }
  return *this;
}

FileLock::Outcome FileLock::tryLock(const std::string& path, FileLock& lock, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  // flock, not fcntl locks: those belong to the process, so a second store of
  // the same file in this process would not be kept out.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EINTR) continue;
    ::close(fd);
    if (code == EWOULDBLOCK) return Outcome::Busy;
    error = "cannot lock " + path + ": " + std::strerror(code);
    return Outcome::Failed;
  }
  lock = FileLock();
  lock.fd_ = fd;
  // Read once: the file a held lock is on never changes.
  if (struct stat info{}; ::fstat(fd, &info) == 0) {
    lock.identity_ = Identity{static_cast<unsigned long long>(info.st_dev),
                              static_cast<unsigned long long>(info.st_ino)};
  }
  return Outcome::Locked;
}

bool FileLock::stillNamed(const std::string& path, const Identity& held) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return static_cast<unsigned long long>(info.st_dev) == held.device &&
         static_cast<unsigned long long>(info.st_ino) == held.inode;
}

}  // namespace engine

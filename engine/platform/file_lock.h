#pragma once

#include <optional>
#include <string>

#include "engine/base/result.h"

namespace engine {

/// An exclusive advisory lock on a lock file, held from tryLock() until the
/// object goes (or the process dies: the system lets go then, so a killed
/// program never leaves a store locked). Two FileLock objects on one file
/// exclude each other also within one process. The lock file itself is left
/// in place: removing it would let a third program lock a new file of the
/// same name while the second still holds the old one.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  /// What tryLock() found.
  enum class Outcome { Locked, Busy, Failed };

  /// Creates `path` if missing (mode 0600) and takes the lock without waiting.
  /// Busy when another holder has it; Failed (with `error` set, naming the
  /// path) when the file cannot be made or locked.
  static Outcome tryLock(const std::string& path, FileLock& lock, std::string& error);

  bool held() const { return fd_ >= 0; }

  /// Which file a lock is on: the lock file as it was when locked.
  struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
  };
  /// The file this lock holds (as it was when locked), or nullopt when none
  /// is held.
  std::optional<Identity> identity() const { return identity_; }
  /// Whether `path` still names the file `held` was taken on. False once the
  /// lock file (or its folder) was removed or replaced: the lock then keeps
  /// out nobody, since another program locks a new file of that name.
  static bool stillNamed(const std::string& path, const Identity& held);

 private:
  int fd_ = -1;
  std::optional<Identity> identity_;
};

}  // namespace engine

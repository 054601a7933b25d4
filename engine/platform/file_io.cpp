#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::string describeErrno(int error) {
  return std::strerror(error);
}

// Closes the descriptor when it leaves scope, so every early return is clean.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now and reports the result: close can be the first to report a
  /// failed delayed write, so a writer must check it.
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

template <class Container>
Result<Container> readWholeFile(const std::string& path, std::size_t maxBytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENOENT) return Error{path + ": no such file"};
    return Error{"cannot open " + path + ": " + describeErrno(error)};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return Error{"cannot read " + path + ": " + describeErrno(errno)};
  }
  if (!S_ISREG(info.st_mode)) return Error{path + " is not a regular file"};
  const auto tooLarge = [&] {
    return Error{path + " is larger than " + std::to_string(maxBytes) + " bytes"};
  };
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();

  // The size from fstat is only a hint (the file may change while we read), so
  // the loop reads to the end and enforces the cap itself. The buffer is made
  // one byte longer than the hint, so that the read that finds the end (or a
  // file grown meanwhile) needs no larger buffer and the bytes are never moved.
  constexpr std::size_t kChunkBytes = 64 * 1024;
  Container data;
  data.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (used > maxBytes) return tooLarge();
      data.resize(std::min(used + kChunkBytes, maxBytes + 1));
    }
    const ssize_t got = ::read(fd.get(), data.data() + used, data.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error{"cannot read " + path + ": " + describeErrno(errno)};
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes) return tooLarge();
  data.resize(used);
  return data;
}

Status writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Error{describeErrno(errno)};
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

Status syncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return Error{"cannot open folder " + folder + ": " + describeErrno(errno)};
  // Some file systems cannot sync a folder at all (EINVAL); there is nothing
  // more to be done there, and the rename itself already happened.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) {
    return Error{"cannot sync folder " + folder + ": " + describeErrno(errno)};
  }
  return Done{};
}

}  // namespace

Result<std::string> readFileToString(const std::string& path, std::size_t maxBytes) {
  return readWholeFile<std::string>(path, maxBytes);
}

Result<std::vector<std::uint8_t>> readFileToBytes(const std::string& path, std::size_t maxBytes) {
  return readWholeFile<std::vector<std::uint8_t>>(path, maxBytes);
}

std::string parentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Status createDirectories(const std::string& path) {
  if (path.empty()) return Error{"cannot create a folder with an empty name"};
  // Walk the components from the root, creating what is missing; EEXIST alone
  // is not enough, the component must really be a folder.
  std::size_t end = 0;
  while (end != std::string::npos) {
    end = path.find('/', end + 1);
    const std::string prefix = path.substr(0, end);
    if (prefix.empty() || prefix == "/") continue;
    if (::mkdir(prefix.c_str(), 0755) == 0) continue;
    const int error = errno;
    struct stat info {};
    if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (error == EEXIST)
      return Error{"cannot create folder " + path + ": " + prefix + " is not a folder"};
    return Error{"cannot create folder " + path + ": " + describeErrno(error)};
  }
  return Done{};
}

Result<std::string> resolveSymlinks(const std::string& path) {
  // The kernel's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return Error{"cannot read the link " + current + ": " + describeErrno(errno)};
    if (static_cast<std::size_t>(length) >= target.size())
      return Error{"the link " + current + " is too long"};
    target.resize(static_cast<std::size_t>(length));
    current = target.starts_with('/') ? target : parentFolder(current) + "/" + target;
  }
  return Error{path + ": too many symbolic links"};
}

static std::string describeFileType(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    case S_IFDIR:
      return "a folder";
    default:
      return "not a regular file";
  }
}

Status writeFileAtomically(const std::string& givenPath, std::string_view bytes, unsigned mode) {
  auto resolved = resolveSymlinks(givenPath);
  if (!resolved) return Error{resolved.error()};
  const std::string& path = *resolved;
  if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return Error{"cannot replace " + givenPath + ": it is " + describeFileType(info.st_mode)};
  }
  const std::string folder = parentFolder(path);
  if (auto created = createDirectories(folder); !created) return created;

  std::string temporary = path + ".tmp.XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    return Error{"cannot create a temporary file beside " + path + ": " + describeErrno(errno)};
  }
  const auto fail = [&](const std::string& what) -> Status {
    ::unlink(temporary.c_str());
    return Error{what};
  };
  // mkostemp makes the file 0600 whatever the umask; set what the caller asked.
  if (::fchmod(fd.get(), static_cast<mode_t>(mode & 07777)) != 0) {
    return fail("cannot set the mode of " + temporary + ": " + describeErrno(errno));
  }
  if (auto written = writeAll(fd.get(), bytes); !written) {
    return fail("cannot write " + temporary + ": " + written.error());
  }
  // The data must be on disk before the rename makes it the store, or a power
  // loss could leave the new name pointing at an empty or partial file.
  if (::fsync(fd.get()) != 0) return fail("cannot sync " + temporary + ": " + describeErrno(errno));
  if (fd.close() != 0) return fail("cannot write " + temporary + ": " + describeErrno(errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return fail("cannot replace " + path + ": " + describeErrno(errno));
  }
  // Makes the rename itself durable.
  return syncFolder(folder);
}

Status writeOutputFile(const std::string& path, std::string_view bytes, unsigned mode) {
  struct stat info {};
  // stat, not lstat: what matters is what the link ends at.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    return writeFileAtomically(path, bytes, mode);
  }
  if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    return Error{"cannot write " + path + ": it is " + describeFileType(info.st_mode)};
  }
  // A stream cannot be replaced, only written into (a FIFO waits here for its
  // reader, as any writer of a pipe does).
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return Error{"cannot open " + path + ": " + describeErrno(errno)};
  if (auto written = writeAll(fd.get(), bytes); !written) {
    return Error{"cannot write " + path + ": " + written.error()};
  }
  if (fd.close() != 0) return Error{"cannot write " + path + ": " + describeErrno(errno)};
  return Done{};
}

}  // namespace engine

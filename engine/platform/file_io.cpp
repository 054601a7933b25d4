#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  // the loop reads to the end and enforces the cap itself.
  Container data;
  data.reserve(static_cast<std::size_t>(info.st_size));
  constexpr std::size_t kChunkBytes = 64 * 1024;
  for (;;) {
    const std::size_t used = data.size();
    const std::size_t room = std::min(kChunkBytes, maxBytes + 1 - used);
    data.resize(used + room);
    const ssize_t got = ::read(fd.get(), data.data() + used, room);
    if (got < 0) {
      if (errno == EINTR) {
        data.resize(used);
        continue;
      }
      return Error{"cannot read " + path + ": " + describeErrno(errno)};
    }
    data.resize(used + static_cast<std::size_t>(got));
    if (got == 0) break;
    if (data.size() > maxBytes) return tooLarge();
  }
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

Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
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

}  // namespace engine

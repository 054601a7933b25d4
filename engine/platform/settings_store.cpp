#include "engine/platform/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/file_lock.h"
#include "engine/platform/settings_writer.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"store"};
}  // namespace

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bounds the search for a free ".damaged.<n>" name; a folder holding that many
// damaged copies has a problem that another copy will not help with.
constexpr int kMaxDamagedCopies = 1000;

struct SharedStore {
  std::optional<std::string> path;
  bool inMemory = false;
  std::unique_ptr<SettingsStore> store;
};

// Destroyed after main returns, where a program that did not close it
// (closeSharedInstance) has its last writes finished; what a store reaches
// on its way out (the writers' registry, the flush observer) is never
// destroyed, so the order of the statics' ends does not matter.
SharedStore& shared() {
  static SharedStore instance;
  return instance;
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Renames `from` to `to` unless `to` exists. Returns 0 or an errno value.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without RENAME_NOREPLACE: a hard link also refuses to
  // replace, and the old name goes once the new one is in place.
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
  if (errno == EEXIST) return errno;
  // Nor hard links (the browser's file system): a look, then a rename. Only
  // this program writes there, so nothing can come between the two.
  if (::access(to.c_str(), F_OK) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Never destroyed: a writer thread that finishes during the program's exit
// still calls it.
SettingsStore::FlushObserver& flushObserver() {
  static auto* const observer = new SettingsStore::FlushObserver;
  return *observer;
}

bool& writesOnFlushingThread() {
  static bool onFlushingThread = false;
  return onFlushingThread;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  open();
}

SettingsStore::SettingsStore(InMemory) : inMemory_(true) {}

void SettingsStore::open() {
  auto resolved = resolveSymlinks(path_);
  if (!resolved) {
    refuseToSave("cannot follow " + path_ + ": " + resolved.error());
    return;
  }
  target_ = std::move(*resolved);
  // The lock comes before anything is read or removed: the temporary files
  // and a damaged file beside the store may belong to another program that
  // has it open. Without a folder yet there is nothing to guard; the first
  // flush makes the folder and takes the lock then.
  if (struct stat info{}; ::stat(parentFolder(target_).c_str(), &info) == 0) {
    std::string ignored;  // a lock that cannot be made is tried again by flush()
    if (lockForWriting(ignored)) removeStaleTemporaryFiles();
  }
  // Also without the lock: play goes on with the player's progress, and only
  // the holder of the lock ever writes or moves files. A store of this
  // process that still writes the file is waited for, so what it flushed is read.
  SettingsWriter::waitForWritesTo(target_);
  load();
}

bool SettingsStore::lockForWriting(std::string& error) {
  switch (FileLock::tryLock(lockFile(), lock_, error)) {
    case FileLock::Outcome::Locked:
      return true;
    case FileLock::Outcome::Busy:
      refuseToSave("settings store " + path_ + " is in use by another program");
      error = *blocked_;
      return false;
    case FileLock::Outcome::Failed:
      break;
  }
  return false;
}

void SettingsStore::refuseToSave(const std::string& why) {
  if (blocked_) return;
  blocked_ = why + "; playing on without saving";
  logError(kLog, *blocked_);
}

SettingsStore& SettingsStore::getInstance() {
  auto& state = shared();
  if (!state.store) {
    if (!state.path) state.path = defaultPath(program_invocation_short_name);
    state.store = state.inMemory ? std::make_unique<SettingsStore>(InMemory{})
                                 : std::make_unique<SettingsStore>(*state.path);
  }
  return *state.store;
}

void SettingsStore::setSharedPath(std::string path) {
  auto& state = shared();
  state.store.reset();
  state.path = std::move(path);
  state.inMemory = false;
}

void SettingsStore::setSharedInMemory() {
  setSharedPath("");
  shared().inMemory = true;
}

Status SettingsStore::waitForSharedWrites() {
  auto& state = shared();
  return state.store ? state.store->waitForWrites() : Status(Done{});
}

Status SettingsStore::closeSharedInstance() {
  auto& state = shared();
  if (!state.store) return Done{};
  Status flushed = state.store->flush();
  Status written = state.store->waitForWrites();
  state.store.reset();
  return flushed ? written : flushed;
}

void SettingsStore::resetSharedInstance() {
  auto& state = shared();
  state.store.reset();
  state.path.reset();
  state.inMemory = false;
}

std::string SettingsStore::defaultPath(std::string_view appName) {
  std::string base;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    base = data;
  } else {
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
      home = env;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
      home = entry->pw_dir;
    } else {
      home = ".";
    }
    base = withoutTrailingSlashes(home) + "/.local/share";
  }
  return withoutTrailingSlashes(base) + "/" + std::string(appName) + "/settings.store";
}

void SettingsStore::load() {
  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0) {
    const int error = errno;
    // No file yet (or no folder yet): an empty store, nothing to say.
    if (error == ENOENT || error == ENOTDIR) return;
    refuseToSave("settings store " + path_ + " cannot be read (" + std::strerror(error) +
                 "); it is left as it is");
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    refuseToSave("settings store " + path_ + " is not a regular file");
    return;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxSettingsFileBytes) {
    setAside("larger than 1 MiB");
    return;
  }
  auto bytes = readFileToString(target_, kMaxSettingsFileBytes);
  if (!bytes) {
    // Unreadable is not the same as damaged: the file is left where it is,
    // and never written over, or the player's progress would be gone.
    refuseToSave("settings store " + path_ + " cannot be read (" + bytes.error() +
                 "); it is left as it is");
    return;
  }
  auto parsed = parseSettingsStore(*bytes);
  if (!parsed) {
    setAside(parsed.error());
    return;
  }
  entries_ = std::move(*parsed);
}

void SettingsStore::removeStaleTemporaryFiles() const {
  // A flush killed half-way leaves its temporary file "<name>.tmp.XXXXXX"
  // behind. Removing one that a live writer still uses is harmless: its rename
  // then fails and its flush reports an error, the store file is untouched.
  const fs::path store(target_);
  const std::string prefix = store.filename().string() + ".tmp.";
  std::error_code error;
  fs::directory_iterator entries(store.has_parent_path() ? store.parent_path() : fs::path("."),
                                 error);
  // The error_code forms throughout: a folder that cannot be listed is no
  // reason to fail opening the store.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    std::error_code ignored;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      fs::remove(entries->path(), ignored);
    }
  }
}

void SettingsStore::setAside(const std::string& fault) {
  if (!lock_.held()) {
    // Another program owns the file: it is not ours to move.
    logError(kLog,
             "settings store " + path_ + " is damaged (" + fault + "); starting from defaults");
    return;
  }
  int error = 0;
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string target = target_ + ".damaged." + std::to_string(n);
    error = renameWithoutReplacing(target_, target);
    if (error == 0) {
      logError(kLog, "settings store " + path_ + " is damaged (" + fault + "); kept as " + target +
                         ", starting from defaults");
      return;
    }
    if (error != EEXIST) break;
  }
  blocked_ = "settings store " + path_ + " is damaged (" + fault +
             ") and could not be set aside (" +
             (error == EEXIST ? std::string("no free name") : std::string(std::strerror(error))) +
             "); not writing over it";
  logError(kLog, *blocked_ + ", starting from defaults");
}

std::int32_t SettingsStore::getIntegerForKey(std::string_view key,
                                             std::int32_t defaultValue) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

bool SettingsStore::getBoolForKey(std::string_view key, bool defaultValue) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return defaultValue;
  const auto* value = std::get_if<bool>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

void SettingsStore::setIntegerForKey(std::string_view key, std::int32_t value) {
  set(key, SettingsValue{value});
}

void SettingsStore::setBoolForKey(std::string_view key, bool value) {
  set(key, SettingsValue{value});
}

void SettingsStore::set(std::string_view key, SettingsValue value) {
  if (!isValidSettingsKey(key)) {
    // The key itself may be unprintable; show only its length.
    logErrorOnce(kLog, "settings-bad-key:" + std::string(key),
                 "settings store " + path_ + ": refused a key of " + std::to_string(key.size()) +
                     " bytes (keys are 1 to 128 printable ASCII bytes)");
    return;
  }
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    if (entries_.size() >= kMaxSettingsEntries) {
      logErrorOnce(kLog, "settings-full:" + path_,
                   "settings store " + path_ + " holds 4096 entries; refused new key \"" +
                       std::string(key) + "\"");
      return;
    }
    entries_.emplace(std::string(key), value);
    dirty_ = true;
  } else if (found->second != value) {
    found->second = value;
    dirty_ = true;
  }
}

Status SettingsStore::failed(const std::string& why) {
  const std::string message = "settings store " + path_ + ": flush failed: " + why;
  if (!blocked_) logErrorOnce(kLog, "settings-flush:" + path_, message);
  return Error{message};
}

Status SettingsStore::flush() {
  if (blocked_) return Error{*blocked_};
  if (inMemory_) {
    dirty_ = false;
    return Done{};
  }
  // A content the writer could not write is still to be written.
  const std::optional<std::string> lastWrite = writer_ ? writer_->takeFailure() : std::nullopt;
  if (lastWrite) dirty_ = true;
  if (lock_.held() && !lockStillInPlace()) {
    // The lock file went (its folder deleted while the game runs): the lock
    // keeps nobody out any more, so it is taken anew before anything is
    // written, or the write is refused if another program took it first.
    // The file may have gone with it: what is held is written again.
    writer_.reset();  // its last write, if any, is refused by its guard
    lock_ = FileLock();
    dirty_ = true;
  }
  if (!dirty_) return Done{};
  if (!lock_.held()) {
    Status made = createDirectories(parentFolder(target_));
    std::string error;
    if (made && !lockForWriting(error)) made = Error{error};
    if (!made) return failed(made.error());
  }
  if (writesOnFlushingThread()) {
    if (Status written = writeFileAtomically(target_, serializeSettingsStore(entries_)); !written)
      return failed(written.error());
    dirty_ = false;
    if (const FlushObserver& observer = flushObserver()) observer(path_);
    return Done{};
  }
  if (!writer_) {
    // The observer of the moment each write lands, whoever sets it later.
    writer_ = std::make_unique<SettingsWriter>(
        target_,
        [path = path_] {
          if (const FlushObserver& observer = flushObserver()) observer(path);
        },
        lockGuard());
  }
  writer_->write(serializeSettingsStore(entries_));
  dirty_ = false;
  if (lastWrite) return failed(*lastWrite);
  return Done{};
}

std::string SettingsStore::lockFile() const {
  return target_ + ".lock";
}

bool SettingsStore::lockStillInPlace() const {
  const std::optional<FileLock::Identity> held = lock_.identity();
  return held && FileLock::stillNamed(lockFile(), *held);
}

SettingsWriter::Guard SettingsStore::lockGuard() const {
  const std::optional<FileLock::Identity> held = lock_.identity();
  if (!held) return {};
  // Checked again right before each write: the folder may go between a
  // flush and the write it hands over.
  return [file = lockFile(), held = *held]() -> Status {
    if (FileLock::stillNamed(file, held)) return Done{};
    return Error{"its lock file " + file + " is gone; not written"};
  };
}

Status SettingsStore::waitForWrites() {
  if (!writer_) return Done{};
  if (Status written = writer_->wait(); !written) {
    (void)writer_->takeFailure();
    dirty_ = true;
    return failed(written.error());
  }
  return Done{};
}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
  if (this != &other) {
    // The writer goes first: its last write must land while the lock is held.
    writer_ = std::move(other.writer_);
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    lock_ = std::move(other.lock_);
    entries_ = std::move(other.entries_);
    dirty_ = other.dirty_;
    inMemory_ = other.inMemory_;
    blocked_ = std::move(other.blocked_);
  }
  return *this;
}

void SettingsStore::setFlushObserver(FlushObserver observer) {
  flushObserver() = std::move(observer);
}

void SettingsStore::setWritesOnFlushingThread(bool onFlushingThread) {
  writesOnFlushingThread() = onFlushingThread;
}

}  // namespace engine

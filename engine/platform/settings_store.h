#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "engine/platform/file_lock.h"
#include "engine/platform/settings_format.h"
#include "engine/platform/settings_writer.h"

namespace engine {

/// A persistent key-value store of typed entries: signed 32-bit integers and
/// booleans, kept in memory and written to one file by flush(). The file
/// format (text, versioned, with a CRC-32) is described in settings_format.h.
///
/// Opening: a missing file is an empty store. A file that does not parse
/// (garbage, truncated, wrong checksum, larger than 1 MiB, a bad entry) is
/// renamed aside to "<path>.damaged.<n>" with the first unused n, kept for
/// inspection, and the store starts empty; one line on stderr says so. If the
/// damaged file cannot be set aside, flush() refuses to write over it.
///
/// What is not the store's own is never written: a file that exists but
/// cannot be read (permissions), something that is not a regular file (a
/// device, FIFO, socket, folder), or a store that another program has open
/// (each store holds a lock, "<path>.lock", for its life). Then one line on
/// stderr says so, the store starts from what it could read (or empty), and
/// every flush() fails without touching the file: the game plays on without
/// saving. A symbolic link is followed: its target is read and replaced, the
/// link stays. Should the lock file go while the store is open (its folder
/// deleted), the next flush() takes a new lock before it writes, or refuses
/// to write, in one line, when another program has taken it meanwhile; a
/// write already handed over checks the lock again before it lands.
///
/// Writing: set*() change memory only; flush() has the file replaced
/// atomically and durably on a writer thread (see SettingsWriter), so a kill
/// or power loss at any moment leaves the old or the new content on disk,
/// never a mix, and the main thread does not wait for the disk. Opening removes the
/// temporary files ("<path>.tmp.XXXXXX") that killed flushes left behind,
/// once it holds the lock.
///
/// Keys are 1 to 128 bytes of printable ASCII; a store holds at most 4096
/// entries. Not thread-safe: use it from the main thread (its writer thread
/// works on a copy of the content). A store's writer thread does not survive
/// fork(): a child process opens a store of its own.
class SettingsStore {
 public:
  /// Opens the store kept in the file at `path` (read now; the file and its
  /// folder need not exist yet: flush() creates them).
  explicit SettingsStore(std::string path);
  /// What in-memory stores are made with.
  struct InMemory {};
  /// A store that is kept in memory only: it starts empty, and flush()
  /// writes nothing (for a run that has nowhere to keep a file).
  explicit SettingsStore(InMemory);

  SettingsStore(SettingsStore&&) = default;
  /// Finishes this store's writes before it takes the other's place.
  SettingsStore& operator=(SettingsStore&& other) noexcept;
  /// Finishes the writes handed over (see flush), then lets go of the lock.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The game's shared store, opened on first use from the shared path.
  static SettingsStore& getInstance();
  /// Sets the file of the shared store. Call before first use; a shared store
  /// already open is dropped (changes not flushed are lost) and the next
  /// getInstance() opens the new path. Default: defaultPath() of the
  /// program's name.
  static void setSharedPath(std::string path);
  /// The same, for a shared store kept in memory only (see InMemory).
  static void setSharedInMemory();
  /// Waits for the shared store's writes, if it is open (see waitForWrites).
  static Status waitForSharedWrites();
  /// Ends the shared store, as a program does on its way out: flushes what
  /// changed, waits until every write is on disk, then closes the store (its
  /// writer thread ends, its lock goes). Returns the error of a flush or a
  /// write that failed (already said on stderr). The path stays; a later
  /// getInstance() opens the store again.
  static Status closeSharedInstance();
  /// Drops the shared store and forgets the shared path (for test isolation).
  /// Changes not flushed are lost.
  static void resetSharedInstance();
  /// The usual file of an application's store under the XDG rules:
  /// "$XDG_DATA_HOME/<appName>/settings.store" when XDG_DATA_HOME is an
  /// absolute path, else "$HOME/.local/share/<appName>/settings.store" (the
  /// home folder from the password database when HOME is unset).
  static std::string defaultPath(std::string_view appName);

  /// The integer under `key`, or `defaultValue` when the key is absent,
  /// holds a boolean, or is not a valid key.
  std::int32_t getIntegerForKey(std::string_view key, std::int32_t defaultValue = 0) const;
  /// The boolean under `key`, or `defaultValue` when the key is absent,
  /// holds an integer, or is not a valid key.
  bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
  /// Stores an integer under `key`, replacing any value of either type. An
  /// invalid key, or a new key beyond the 4096th, is refused with one line on
  /// stderr and changes nothing.
  void setIntegerForKey(std::string_view key, std::int32_t value);
  /// Stores a boolean under `key`; same rules as setIntegerForKey.
  void setBoolForKey(std::string_view key, bool value);

  /// Saves the entries if anything changed since the last flush: hands the
  /// content to the store's writer thread, which replaces the file atomically
  /// and durably (see SettingsWriter), and returns at once. Errors found here
  /// (a folder that cannot be made, a store that may not be written) are
  /// returned now; a write that fails on the writer thread (disk full,
  /// read-only folder) is returned by the next flush() or waitForWrites(),
  /// and the next flush() hands the content over again. The error names the path,
  /// the file keeps its previous content, the changes stay in memory, and the
  /// fault is logged once per path.
  Status flush();
  /// Blocks until every flushed content is on disk. Call before the program
  /// exits or asks its host to, and when it goes to the background (a phone
  /// may end it there without warning). Returns the error of a failed write.
  Status waitForWrites();

  /// Told the path of every file that a flush has just written (any store's),
  /// on the thread that wrote it (a store's writer thread, or the flushing
  /// thread with setWritesOnFlushingThread), before waitForWrites() returns.
  /// A store kept in memory in front of slower storage (the browser's)
  /// copies it out from here.
  using FlushObserver = std::function<void(const std::string& path)>;
  /// Replaces the flush observer; an empty one (the default) is none.
  static void setFlushObserver(FlushObserver observer);
  /// True: flush() writes the file itself before it returns, with no writer
  /// thread, for a program without threads (the browser). Default false.
  /// Set it before the first flush.
  static void setWritesOnFlushingThread(bool onFlushingThread);

  /// The file this store reads and writes; empty for a store in memory.
  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  /// Every entry held in memory, ordered by key.
  const SettingsEntries& entries() const { return entries_; }
  /// True when some change has not been flushed yet.
  bool hasUnflushedChanges() const { return dirty_; }

 private:
  void open();
  void load();
  void refuseToSave(const std::string& why);
  bool lockForWriting(std::string& error);
  std::string lockFile() const;
  bool lockStillInPlace() const;
  SettingsWriter::Guard lockGuard() const;
  Status failed(const std::string& why);
  void removeStaleTemporaryFiles() const;
  void setAside(const std::string& fault);
  void set(std::string_view key, SettingsValue value);

  std::string path_;
  // What path_ finally names once symbolic links are followed: the file that
  // is read and replaced (the link itself stays).
  std::string target_;
  // Held for the store's life: one program at a time writes a store.
  FileLock lock_;
  // Made by the first flush; declared after the lock so that it finishes
  // writing before the lock goes.
  std::unique_ptr<SettingsWriter> writer_;
  SettingsEntries entries_;
  bool dirty_ = false;
  bool inMemory_ = false;
  // Set when writing would destroy or race something: a damaged or unreadable
  // file still there, not a regular file, another program's store.
  std::optional<std::string> blocked_;
};

}  // namespace engine

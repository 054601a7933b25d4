#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "engine/platform/file_lock.h"
#include "engine/platform/settings_format.h"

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
/// link stays.
///
/// Writing: set*() change memory only; flush() replaces the file atomically
/// and durably (see writeFileAtomically), so a kill or power loss at any moment
/// leaves the old or the new content on disk, never a mix. Opening removes the
/// temporary files ("<path>.tmp.XXXXXX") that killed flushes left behind,
/// once it holds the lock.
///
/// Keys are 1 to 128 bytes of printable ASCII; a store holds at most 4096
/// entries. Not thread-safe: use it from the main thread.
class SettingsStore {
 public:
  /// Opens the store kept in the file at `path` (read now; the file and its
  /// folder need not exist yet: flush() creates them).
  explicit SettingsStore(std::string path);

  SettingsStore(SettingsStore&&) = default;
  SettingsStore& operator=(SettingsStore&&) = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The game's shared store, opened on first use from the shared path.
  static SettingsStore& getInstance();
  /// Sets the file of the shared store. Call before first use; a shared store
  /// already open is dropped (changes not flushed are lost) and the next
  /// getInstance() opens the new path. Default: defaultPath() of the
  /// program's name.
  static void setSharedPath(std::string path);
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

  /// Writes the entries to the file if anything changed since the last
  /// successful flush. On failure (folder cannot be created, disk full,
  /// read-only folder, damaged file that could not be set aside) the error
  /// names the path, the file keeps its previous content, the changes stay in
  /// memory for a later flush, and the fault is also logged once per path.
  Status flush();

  /// The file this store reads and writes.
  const std::string& path() const { return path_; }
  /// Every entry held in memory, ordered by key.
  const SettingsEntries& entries() const { return entries_; }
  /// True when some change has not been flushed yet.
  bool hasUnflushedChanges() const { return dirty_; }

 private:
  void open();
  void load();
  void refuseToSave(const std::string& why);
  bool lockForWriting(std::string& error);
  void removeStaleTemporaryFiles() const;
  void setAside(const std::string& fault);
  void set(std::string_view key, SettingsValue value);

  std::string path_;
  // What path_ finally names once symbolic links are followed: the file that
  // is read and replaced (the link itself stays).
  std::string target_;
  // Held for the store's life: one program at a time writes a store.
  FileLock lock_;
  SettingsEntries entries_;
  bool dirty_ = false;
  // Set when writing would destroy or race something: a damaged or unreadable
  // file still there, not a regular file, another program's store.
  std::optional<std::string> blocked_;
};

}  // namespace engine

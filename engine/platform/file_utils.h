#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_name_limit.h"
#include "engine/base/result.h"

namespace engine {

/// Access to the asset tree: an ordered list of search paths (folders), in
/// which relative asset names ("ui/title.plist") are looked up, first match
/// wins. Asset names come from code and from data files, so they are checked:
/// empty, absolute, ".."-containing, NUL-containing or over-long names are
/// refused, and so is a file that a link in the tree (the file itself or a
/// folder on its way) takes out of its search path. Reads are capped at
/// kMaxFileBytes. Messages quote the names (quotedName).
///
/// Errors come back as values and are also written to stderr once per
/// distinct message (logErrorOnce), so a caller that only passes an error on
/// need not log it again, and an asset missing every frame is reported once.
///
/// Configure the search paths at start-up, before other threads use it; the
/// lookups and reads only read that list and may then run on any thread.
class FileUtils {
 public:
  /// Largest file read, in bytes (256 MiB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} * 1024 * 1024;
  /// Longest asset name, in bytes: the one limit that resolveAssetName keeps too.
  static constexpr std::size_t kMaxNameBytes = kMaxAssetNameBytes;

  /// A file access with no search path: nothing is found until one is added.
  FileUtils() = default;

  /// The process-wide instance the engine's loaders use.
  static FileUtils& getInstance();
  /// Restores the shared instance to its initial state (for test isolation).
  static void resetInstance();

  /// Replaces the search paths. Each is a folder, absolute or relative to the
  /// working folder; "" stands for the working folder itself. The texture
  /// loader thread reads them without a lock: set them (here or with
  /// addSearchPath) before the first asynchronous load starts, or while none
  /// is pending (TextureCache::hasPendingAsyncLoads() false).
  void setSearchPaths(std::vector<std::string> paths);
  /// Appends a search path (searched after the others).
  void addSearchPath(std::string path);
  /// The search paths in search order, each ending with "/" (except "").
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  /// Checks an asset name: relative, non-empty, no ".." component, no NUL,
  /// at most kMaxNameBytes. The error says which rule is broken.
  static Status checkAssetName(std::string_view name);

  /// The path of the regular file `name` in the first search path holding it,
  /// or "" when no search path does, the name is refused, or the file found
  /// leads out of its search path.
  std::string fullPathForFilename(std::string_view name) const;
  /// True when fullPathForFilename(name) finds a file.
  bool isFileExist(std::string_view name) const;
  /// The whole file `name` as text. Fails on a refused name, a missing file,
  /// a file over kMaxFileBytes or a read error.
  Result<std::string> getStringFromFile(std::string_view name) const;
  /// The whole file `name` as bytes; fails as getStringFromFile.
  Result<std::vector<std::uint8_t>> getDataFromFile(std::string_view name) const;

 private:
  Result<std::string> locate(std::string_view name) const;

  std::vector<std::string> searchPaths_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

/// Reads the whole regular file at `path` (a path as the OS takes it, not an
/// asset name). Fails, naming the path, when the file is missing, is not a
/// regular file, holds more than `maxBytes` bytes or cannot be read. Never
/// allocates more than `maxBytes` (plus one read chunk) whatever the file claims.
Result<std::string> readFileToString(const std::string& path, std::size_t maxBytes);

/// Same as readFileToString, as raw bytes.
Result<std::vector<std::uint8_t>> readFileToBytes(const std::string& path, std::size_t maxBytes);

/// Creates the folder `path` and any missing parents (mode 0755). Succeeds when
/// it already exists as a folder; fails, naming the path, when a component is
/// not a folder or cannot be created.
Status createDirectories(const std::string& path);

/// Replaces the file at `path` with `bytes` so that, whatever happens at any
/// moment (a kill, a power loss, a full disk), the file holds either its old
/// content or the new one: the bytes go to a temporary file beside it, which
/// is synced, renamed over `path`, and the folder is synced. The file gets the
/// permission bits `mode` (default 0600: the player's progress is their own;
/// pictures and dumps meant to be shared pass 0644). Creates the folder when
/// missing. On failure the old file is left as it was, the temporary file is
/// removed, and the error names the path.
Status writeFileAtomically(const std::string& path, std::string_view bytes,
                           unsigned mode = 0600);

/// The folder part of `path`: "a/b" for "a/b/c", "/" for "/c", "." for "c".
std::string parentFolder(const std::string& path);

}  // namespace engine

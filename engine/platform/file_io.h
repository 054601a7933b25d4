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

/// The file that `path` finally names: symbolic links are followed (a
/// relative link from the folder that holds it), up to 40 of them, also when
/// the last target does not exist yet. Fails, naming the path, on a loop or a
/// link that cannot be read.
Result<std::string> resolveSymlinks(const std::string& path);

/// Replaces the file at `path` with `bytes` so that, whatever happens at any
/// moment (a kill, a power loss, a full disk), the file holds either its old
/// content or the new one: the bytes go to a temporary file beside it, which
/// is synced, renamed over `path`, and the folder is synced. A symbolic link
/// is followed and its target replaced; the link stays. Something at `path`
/// that is not a regular file (a device, FIFO, socket or folder) is never
/// replaced: the write fails. The file gets the permission bits `mode`
/// (default 0600: the player's progress is their own; pictures and dumps meant
/// to be shared pass 0644). Creates the folder when missing. On failure the
/// old file is left as it was, the temporary file is removed, and the error
/// names the path and says why.
Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0600);

/// Writes an output the user named (a dump, a picture): into a device or FIFO
/// as a stream ("/dev/stdout", a pipe to another program), anything else as
/// writeFileAtomically does. A socket or a folder is refused.
Status writeOutputFile(const std::string& path, std::string_view bytes, unsigned mode = 0644);

/// The folder part of `path`: "a/b" for "a/b/c", "/" for "/c", "." for "c".
std::string parentFolder(const std::string& path);

}  // namespace engine

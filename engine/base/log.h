#pragma once

#include <string_view>

namespace engine {

/// The part of the program a line comes from, its first word: "store",
/// "layout", "replay", "game", ... Lowercase, no colon.
struct LogSource {
  std::string_view name;
};

/// Writes one line "<source>: <message>" to stderr. Used for bad files and
/// failed loads: the caller still returns an empty value, the line says why.
void logError(LogSource source, std::string_view message);
/// The same for the engine's own lines that have no part of their own:
/// "engine: <message>".
void logError(std::string_view message);

/// Like logError, but only the first time a given key is seen in this process,
/// so that a fault met every frame (a missing frame name, a missing sound)
/// is reported once instead of flooding the terminal.
void logErrorOnce(LogSource source, std::string_view key, std::string_view message);
void logErrorOnce(std::string_view key, std::string_view message);

/// Silences (true) or restores (false) logError and logErrorOnce for the whole
/// process. Default: not muted. For fuzzing, where every rejected input would
/// otherwise write a line (a long run wrote gigabytes).
void setLogMuted(bool muted);

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/result.h"

namespace engine {

/// One stored value: a signed 32-bit integer or a boolean.
using SettingsValue = std::variant<std::int32_t, bool>;

/// All entries of a settings store, ordered by key.
using SettingsEntries = std::map<std::string, SettingsValue, std::less<>>;

/// Longest key, in bytes.
inline constexpr std::size_t kMaxSettingsKeyBytes = 128;
/// Most entries one store holds.
inline constexpr std::size_t kMaxSettingsEntries = 4096;
/// Largest store file that is read, in bytes (1 MiB; a full store of the
/// longest keys takes about 0.6 MiB).
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

/// The settings file format, text, version 1. Every line ends with "\n":
///
///     settings-store 1
///     b 1 soundOn
///     i -42 highScore
///     crc32 9f3e00c1
///
/// - The first line names the format and its version.
/// - Then one line per entry, in increasing byte order of the keys, no key twice:
///   "i <value> <key>" for an integer, with the value in decimal ("-" and
///   digits only, no leading zeros, within the signed 32-bit range), or
///   "b <0|1> <key>" for a boolean. The key is the rest of the line: 1 to 128
///   bytes of printable ASCII (0x20 to 0x7e), spaces allowed.
/// - The last line is "crc32 " and eight lowercase hex digits: the CRC-32
///   (zlib's) of every byte before that line.
/// At most 4096 entries and 1 MiB. Anything else is a damaged file: the whole
/// file is refused, no entry of it is used.

/// True when `key` may be stored: 1 to 128 bytes, all printable ASCII.
bool isValidSettingsKey(std::string_view key);

/// Reads a whole settings file from memory. Takes any bytes: on anything that
/// is not a well-formed file it returns an error saying what is wrong (no file
/// name; the caller adds it), never crashes, and allocates in proportion to
/// the input (itself capped at kMaxSettingsFileBytes).
Result<SettingsEntries> parseSettingsStore(std::string_view bytes);

/// Writes `entries` in the format above. Entries with an invalid key must not
/// be present (the store never admits them).
std::string serializeSettingsStore(const SettingsEntries& entries);

}  // namespace engine

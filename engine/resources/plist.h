#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

struct PlistEntry;

/// One value of an XML property list. A plain tree of values, owned by value.
struct PlistValue {
  enum class Kind { kString, kInteger, kReal, kBoolean, kDate, kData, kArray, kDict };

  Kind kind = Kind::kString;
  std::string text;                 ///< kString; also kDate and kData, kept as written
  std::int64_t integer = 0;         ///< kInteger
  double real = 0.0;                ///< kReal (always finite)
  bool boolean = false;             ///< kBoolean
  std::vector<PlistValue> items;    ///< kArray, in file order
  std::vector<PlistEntry> entries;  ///< kDict, sorted by key, keys unique

  /// The dictionary entry `key`, or null when this is not a dictionary or lacks it.
  const PlistValue* find(std::string_view key) const;
  /// True for kInteger and kReal.
  bool isNumber() const { return kind == Kind::kInteger || kind == Kind::kReal; }
  /// The number as a double (0 for values that are not numbers).
  double number() const;
};

/// One key and its value in a dictionary.
struct PlistEntry {
  std::string key;
  PlistValue value;
};

/// Limits of parsePlist: input size, nesting of arrays and dictionaries, and values in all.
inline constexpr std::size_t kMaxPlistBytes = std::size_t{16} << 20;
inline constexpr int kMaxPlistDepth = 32;
inline constexpr std::size_t kMaxPlistValues = std::size_t{1} << 18;

/// Parses an Apple XML property list: a <plist> element holding one value of <dict>,
/// <array>, <key>/<string>, <integer>, <real>, <true/>, <false/>, <date> or <data>.
/// A key repeated within one dictionary keeps its last value. `name` only labels
/// errors; on any fault (malformed XML, a value of the wrong form, a limit exceeded)
/// one line goes to stderr naming `name` and the fault, and the result is an Error.
Result<PlistValue> parsePlist(std::string_view xml, std::string_view name);

}  // namespace engine

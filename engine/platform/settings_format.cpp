/*
 * Converts between the in-memory settings map and its text form, in both directions and without
 * touching any file. Parsing checks the frame first (size, header, version, checksum line, CRC)
 * and only then splits the body into entries, so a damaged file is refused before its entries are
 * read. Serializing writes the one spelling that the parser accepts, so a change on one side needs
 * its match on the other. The functions share no state beyond the constants below.
 */
#include "engine/platform/settings_format.h"

#include <zlib.h>

#include <cassert>
#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/base/printable_text.h"

namespace engine {
namespace {

constexpr std::string_view kHeaderPrefix = "settings-store ";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kChecksumPrefix = "crc32 ";
// "crc32 " + 8 hex digits + "\n".
constexpr std::size_t kChecksumLineBytes = 15;

std::uint32_t crc32Of(std::string_view bytes) {
  // The size is capped well below 4 GiB, so a single call covers it.
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Exactly eight digits fill 32 bits, so the value cannot overflow. Uppercase digits are refused,
// and `out` is set only on success.
bool parseHex32(std::string_view text, std::uint32_t& out) {
  if (text.size() != 8) return false;
  std::uint32_t value = 0;
  for (const char c : text) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  out = value;
  return true;
}

// Only the exact form the writer produces, so that one value has one spelling.
bool parseInt32(std::string_view text, std::int32_t& out) {
  // The longest value in range, "-2147483648", has 11 characters.
  if (text.empty() || text.size() > 11) return false;
  const bool negative = text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty()) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // from_chars would take "007" and "-0", so both are refused here, before it runs.
  if (digits.size() > 1 && digits.front() == '0') return false;
  if (negative && digits == "0") return false;
  std::int32_t value = 0;
  // The digits are known to be good by now; what can still fail is the range, as with
  // "2147483648".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

Result<SettingsValue> parseValue(char type, std::string_view text) {
  if (type == 'i') {
    std::int32_t value = 0;
    if (!parseInt32(text, value)) return Error{"bad integer value"};
    return SettingsValue{value};
  }
  if (type == 'b') {
    if (text == "0") return SettingsValue{false};
    if (text == "1") return SettingsValue{true};
    return Error{"bad boolean value"};
  }
  return Error{"unknown entry type"};
}

}  // namespace

bool isValidSettingsKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxSettingsKeyBytes) return false;
  for (const char c : key) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second. Refusing "\n" keeps an entry on one line.
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

Result<SettingsEntries> parseSettingsStore(std::string_view bytes) {
  if (bytes.size() > kMaxSettingsFileBytes) return Error{"larger than 1 MiB"};
  if (bytes.empty()) return Error{"empty"};
  if (bytes.substr(0, kHeaderPrefix.size()) != kHeaderPrefix) return Error{"not a settings store"};
  const auto headerEnd = bytes.find('\n');
  if (headerEnd == std::string_view::npos) return Error{"truncated"};
  const auto version = bytes.substr(kHeaderPrefix.size(), headerEnd - kHeaderPrefix.size());
  if (version != kVersion) {
    return Error{"unsupported version " + quotedName(version.substr(0, 16))};
  }

  // The checksum line is the fixed-size tail; anything that does not end with
  // it was cut short or appended to.
  if (bytes.back() != '\n' || bytes.size() < headerEnd + 1 + kChecksumLineBytes) {
    return Error{"truncated"};
  }
  const auto body = bytes.substr(0, bytes.size() - kChecksumLineBytes);
  const auto tail = bytes.substr(body.size());
  if (tail.substr(0, kChecksumPrefix.size()) != kChecksumPrefix) return Error{"truncated"};
  std::uint32_t stored = 0;
  if (!parseHex32(tail.substr(kChecksumPrefix.size(), 8), stored)) {
    return Error{"bad checksum line"};
  }
  if (stored != crc32Of(body)) return Error{"checksum mismatch"};

  SettingsEntries entries;
  std::size_t lineNumber = 1;
  auto rest = body.substr(headerEnd + 1);
  while (!rest.empty()) {
    ++lineNumber;
    // The body ends with a newline (the checksum line starts after one), and a
    // line without one here would have failed the checksum anyway.
    const auto end = rest.find('\n');
    if (end == std::string_view::npos) return Error{"truncated"};
    const auto line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    const auto bad = [&](std::string_view what) {
      return Error{"line " + std::to_string(lineNumber) + ": " + std::string(what)};
    };

    // The shortest entry is "b 1 k", 5 bytes.
    if (line.size() < 5 || line[1] != ' ') return bad("bad entry");
    // The first space after the value ends it, and later ones belong to the key: "b 1 sound on"
    // gives "1" and "sound on".
    const auto valueEnd = line.find(' ', 2);
    if (valueEnd == std::string_view::npos) return bad("bad entry");
    auto value = parseValue(line[0], line.substr(2, valueEnd - 2));
    if (!value) return bad(value.error());
    const auto key = line.substr(valueEnd + 1);
    if (!isValidSettingsKey(key)) return bad("bad key");
    // The map's last key is the largest so far, so one comparison finds both duplicates and
    // disorder. It also makes the end() hint below correct.
    if (!entries.empty() && entries.rbegin()->first >= key) {
      return bad(entries.count(key) != 0 ? "key stored twice" : "keys out of order");
    }
    if (entries.size() == kMaxSettingsEntries) return bad("more than 4096 entries");
    entries.emplace_hint(entries.end(), std::string(key), *value);
  }
  return entries;
}

std::string serializeSettingsStore(const SettingsEntries& entries) {
  std::string out;
  out.reserve(32 + entries.size() * 32);
  out.append(kHeaderPrefix).append(kVersion).push_back('\n');
  for (const auto& [key, value] : entries) {
    assert(isValidSettingsKey(key));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      out.append("i ").append(std::to_string(*number));
    } else {
      out.append(std::get<bool>(value) ? "b 1" : "b 0");
    }
    out.append(" ").append(key).push_back('\n');
  }
  char checksum[16];
  // Taken before the checksum line is appended, so it covers the same bytes as `body` in the
  // parser. The zero padding gives the eight digits that parseHex32 demands.
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(crc32Of(out)));
  out.append(kChecksumPrefix).append(checksum).push_back('\n');
  return out;
}

}  // namespace engine

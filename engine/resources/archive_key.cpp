/*
 * Turns the text form of a 128-bit key into four words, picks between the environment's text and
 * the built-in one, and holds the key in force for the process. One constexpr parser serves both
 * sources, so the built-in text is already checked at compile time. Choosing and storing are
 * separate steps: configuredArchiveKey only returns a key, and currentArchiveKey stays null until
 * a caller hands the words to setArchiveKey.
 */
#include "engine/resources/archive_key.h"

#include <cstdlib>
#include <mutex>

#include "engine/base/log.h"
#include "engine/resources/archive_key_setting.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"archive"};
}  // namespace

namespace engine {

namespace {

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

constexpr int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// constexpr so that the build setting is checked when the game is compiled.
constexpr std::optional<ArchiveKey> parseKeyText(std::string_view text) {
  ArchiveKey key;
  std::size_t at = 0;
  for (std::size_t word = 0; word < key.words.size(); ++word) {
    if (word > 0) {
      if (at >= text.size() || text[at] != ',') return std::nullopt;
      ++at;
    }
    while (at < text.size() && isBlank(text[at])) ++at;
    // The prefix is optional, but digits must follow it directly: "0x" alone or "0x 1" ends with
    // no digits and is refused.
    if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
      at += 2;
    }
    std::uint32_t value = 0;
    int digits = 0;
    for (; at < text.size() && hexDigit(text[at]) >= 0; ++at, ++digits) {
      // A ninth digit is refused before the shift, so no high bits are lost; leading zeros count
      // too, so "000000001" fails.
      if (digits == 8) return std::nullopt;
      value = value << 4 | static_cast<std::uint32_t>(hexDigit(text[at]));
    }
    if (digits == 0) return std::nullopt;
    key.words[word] = value;
    while (at < text.size() && isBlank(text[at])) ++at;
  }
  // Catches a fifth word or a trailing comma.
  if (at != text.size()) return std::nullopt;
  return key;
}

static_assert(parseKeyText(build::kArchiveKeySetting).has_value(),
              "the CMake setting GAME_ARCHIVE_KEY must be four 32-bit words in hex, "
              "separated by commas");

std::mutex keyMutex;
std::optional<ArchiveKey> activeKey;

}  // namespace

std::optional<ArchiveKey> parseArchiveKey(std::string_view text) {
  return parseKeyText(text);
}

ArchiveKey configuredArchiveKey() {
  if (const char* fromEnvironment = std::getenv("GAME_ARCHIVE_KEY")) {
    if (auto key = parseKeyText(fromEnvironment)) return *key;
    logError(kLog,
             "GAME_ARCHIVE_KEY is not four 32-bit hex words separated by commas; using the "
             "built-in key");
  }
  // Dereferenced without a check because the static_assert above has parsed the same text.
  return *parseKeyText(build::kArchiveKeySetting);
}

void setArchiveKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3) {
  std::lock_guard lock(keyMutex);
  activeKey = ArchiveKey{{k0, k1, k2, k3}};
}

std::optional<ArchiveKey> currentArchiveKey() {
  std::lock_guard lock(keyMutex);
  return activeKey;
}

}  // namespace engine

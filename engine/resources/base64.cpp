/*
 * Decodes base64 in one pass, with a table built at compile time that maps each byte to its
 * six-bit value or to a negative class. Four sextets gather in a 24-bit group that is written out
 * as three bytes; a shorter last group is settled after the loop.
 */
#include "engine/resources/base64.h"

#include <array>

namespace engine {

namespace {

// The classes are negative so that they cannot collide with the sextet values 0 to 63.
constexpr int kSkip = -1;
constexpr int kBad = -2;
constexpr int kPad = -3;

constexpr std::array<int, 256> makeTable() {
  std::array<int, 256> table{};
  for (int& entry : table) entry = kBad;
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  }
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSkip;
  table['='] = kPad;
  return table;
}

constexpr std::array<int, 256> kTable = makeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t group = 0;
  int filled = 0;   // sextets in the current group
  int padding = 0;  // '=' seen; after one only padding and whitespace may follow
  for (char c : text) {
    const int code = kTable[static_cast<unsigned char>(c)];
    if (code == kSkip) continue;
    if (code == kBad) return std::nullopt;
    if (code == kPad) {
      // Padding only completes a group of two or three sextets.
      if (filled + padding < 2) return std::nullopt;
      ++padding;
      if (filled + padding > 4) return std::nullopt;
      continue;
    }
    if (padding > 0) return std::nullopt;
    group = (group << 6) | static_cast<std::uint32_t>(code);
    if (++filled == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      filled = 0;
    }
  }
  // Padding may be left out, but once begun it must fill the group: "QQ" and "QQ==" pass, "QQ="
  // does not.
  if (padding > 0 && filled + padding != 4) return std::nullopt;
  switch (filled) {
    case 0:
      break;
    case 1:  // six bits cannot make a byte
      return std::nullopt;
    // Twelve bits give one byte and the low four drop off: "QQ" is 16 * 64 + 16 = 1040, and 1040
    // >> 4 is 65, "A".
    case 2:
      out.push_back(static_cast<std::uint8_t>(group >> 4));
      break;
    case 3:
      out.push_back(static_cast<std::uint8_t>(group >> 10));
      out.push_back(static_cast<std::uint8_t>(group >> 2));
      break;
  }
  return out;
}

}  // namespace engine

/*
 * Turns outside text into printable characters, cutting long input first and escaping the kept
 * pieces afterwards. The limit therefore counts input bytes, and the result can be longer, since
 * an escaped byte takes four characters. Both cuts move back towards a sequence start, so that a
 * valid character is not split and shown as escapes.
 */
#include "engine/base/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Length of the valid, printable UTF-8 sequence at the start of `text`, or 0.
std::size_t printableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // Needs non-empty text; the loop in appendPrintable ensures it.
  const std::uint8_t lead = byte(0);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: c3 a9 gives 0x03, then 0x03 << 6 | 0x29 = 0xe9.
    code = (code << 6) | (byte(i) & 0x3fu);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
      (code >= 0x80 && code <= 0x9f)) {
    return 0;
  }
  return length;
}

void appendPrintable(std::string& out, std::string_view text) {
  while (!text.empty()) {
    if (text[0] == '\\') {
      out += "\\\\";
      text.remove_prefix(1);
    } else if (const std::size_t length = printableSequence(text); length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<std::uint8_t>(text[0]));
      out += escaped;
      // Only one byte is dropped, so decoding resumes at the very next one and valid text after a
      // bad byte survives.
      text.remove_prefix(1);
    }
  }
}

// Moves `cut` back to the start of a UTF-8 sequence, so none is split.
std::size_t sequenceStart(std::string_view text, std::size_t cut) {
  // A sequence has at most three continuation bytes, so three steps back are enough, even in
  // invalid text.
  for (int back = 0; back < 3 && cut > 0 && cut < text.size() &&
                     (static_cast<std::uint8_t>(text[cut]) & 0xc0u) == 0x80u;
       ++back) {
    --cut;
  }
  return cut;
}

}  // namespace

std::string printableText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  if (text.size() <= maxBytes) {
    appendPrintable(out, text);
    return out;
  }
  // With a limit of 200, 1000 ASCII bytes keep the first 100 and the last 50, and the note says
  // 850.
  const std::size_t headEnd = sequenceStart(text, maxBytes / 2);
  const std::size_t tailStart = sequenceStart(text, text.size() - maxBytes / 4);
  appendPrintable(out, text.substr(0, headEnd));
  out += "...[" + std::to_string(tailStart - headEnd) + " bytes left out]...";
  appendPrintable(out, text.substr(tailStart));
  return out;
}

std::string quotedName(std::string_view name) {
  return "\"" + printableText(name, kShownNameBytes) + "\"";
}

}  // namespace engine

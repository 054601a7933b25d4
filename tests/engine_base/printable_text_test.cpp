/*
 * Checks that printableText escapes control bytes, backslashes and malformed UTF-8 while
 * well-formed text passes unchanged, and that a length limit keeps both ends of a long text.
 */
#include "engine/base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::printableText;

TEST(PrintableText, QuotesWhatATerminalWouldActOnAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // The explicit length of 6 keeps the bytes after the embedded NUL. The C1 control is well-formed
  // UTF-8 and is still escaped, byte by byte.
  const Case cases[] = {
      {"plain", "tap Button_2", "tap Button_2"},
      {"escape sequence", "\x1b[2Jwipe", "\\x1b[2Jwipe"},
      {"controls and DEL", std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0d\\x0a\\x7f"},
      {"backslash", "C:\\x", "C:\\\\x"},
      {"utf-8 kept", "h\xc3\xa9ros \xe2\x86\x92", "h\xc3\xa9ros \xe2\x86\x92"},
      {"lone continuation byte", "\x80z", "\\x80z"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"C1 control", "\xc2\x9b", "\\xc2\\x9b"},
      {"truncated sequence", "\xe2\x86", "\\xe2\\x86"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printableText(c.text), c.expected) << c.name;
  }
}

TEST(PrintableText, ALongTextKeepsItsStartAndEnd) {
  const std::string huge = "unknown" + std::string(5'000'000, 'x') + "END";
  const std::string shown = printableText(huge, 40);
  // 20 bytes of the start, 10 of the end, and what was left out between.
  EXPECT_EQ(shown, "unknownxxxxxxxxxxxxx...[4999980 bytes left out]...xxxxxxxEND");
  // A cut never splits a UTF-8 sequence.
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "\xc3\xa9";
  // The text is 60 bytes of two-byte characters. A cut through one would leave a lone byte, which
  // would show up as a \x escape.
  const std::string cut = printableText(accents, 21);
  EXPECT_EQ(cut.find("\\x"), std::string::npos) << cut;
}

}  // namespace

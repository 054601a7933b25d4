/*
 * Pins the text form of the settings store from both sides: what the serializer writes, and what
 * the parser accepts or refuses. A store is a header line, one line per entry (type letter, value,
 * key) and a closing checksum line. Most malformed bodies go through sealedStore, so that they
 * reach the check meant for them instead of failing on the checksum; texts cut or altered by hand
 * cover damage to the seal itself.
 */
#include "engine/platform/settings_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/engine_platform/settings_test_files.h"

namespace {

using engine::parseSettingsStore;
using engine::serializeSettingsStore;
using engine::SettingsEntries;
using namespace std::string_literals;

TEST(SettingsFormat, WritesTheDocumentedText) {
  // The entries are given out of order on purpose: the text must list them sorted by key,
  // highScore before soundOn.
  const SettingsEntries entries{{"soundOn", true}, {"highScore", std::int32_t{-42}}};
  EXPECT_EQ(serializeSettingsStore(entries), sealedStore("settings-store 1\n"
                                                         "i -42 highScore\n"
                                                         "b 1 soundOn\n"));
  EXPECT_EQ(serializeSettingsStore({}), sealedStore("settings-store 1\n"));
}

TEST(SettingsFormat, RoundTripsEveryTypeAndExtreme) {
  // The key comes last on its line, so its spaces, even at both ends, must survive. '~' is the
  // highest byte a key may hold.
  const SettingsEntries entries{
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"zero", std::int32_t{0}},
      {"yes", true},
      {"no", false},
      {" key with spaces ", std::int32_t{7}},
      {std::string(engine::kMaxSettingsKeyBytes, '~'), true},
  };
  auto parsed = parseSettingsStore(serializeSettingsStore(entries));
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(*parsed, entries);
}

TEST(SettingsFormat, RoundTripsAFullStore) {
  SettingsEntries entries;
  for (std::size_t i = 0; i < engine::kMaxSettingsEntries; ++i) {
    // A line takes at most 112 bytes, so 4096 of them come to about 450 KB and the store meets the
    // entry limit while staying below the 1 MiB size limit.
    entries.emplace(std::string(100, 'k') + std::to_string(i), static_cast<std::int32_t>(i));
  }
  auto parsed = parseSettingsStore(serializeSettingsStore(entries));
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->size(), engine::kMaxSettingsEntries);
}

struct BadFile {
  const char* name;
  // A std::string rather than a C string, because the garbage case contains NUL bytes.
  std::string bytes;
  const char* fault;  // a piece of the error text
};

std::string manyEntries(std::size_t count) {
  std::string body = "settings-store 1\n";
  // Starting at 100000 gives each number six digits, so counting order is also byte order. With
  // plain numbers "k10" would follow "k9" and be refused as out of order.
  for (std::size_t i = 0; i < count; ++i) body += "b 1 k" + std::to_string(100000 + i) + "\n";
  return sealedStore(body);
}

TEST(SettingsFormat, RefusesEveryMalformedFile) {
  const std::string good = serializeSettingsStore({{"a", std::int32_t{1}}, {"b", true}});
  std::string flipped = good;
  // The altered line, "b 1 a", is well formed in itself, so only the checksum can object to it.
  flipped[good.find("i 1")] = 'b';  // changes the body under an intact checksum line
  const BadFile cases[] = {
      {"empty", "", "empty"},
      {"garbage", "\x89PNG\r\n\x1a\n\0\0\0"s, "not a settings store"},
      {"header only, no newline", "settings-store 1", "truncated"},
      {"newer version", sealedStore("settings-store 2\n"), "unsupported version"},
      {"version with a control byte", sealedStore("settings-store \x1b[2J\n"),
       "unsupported version \"\\x1b[2J\""},
      {"cut in the checksum line", good.substr(0, good.size() - 3), "truncated"},
      {"cut in an entry", good.substr(0, good.find("b 1") + 2), "truncated"},
      {"no checksum line", "settings-store 1\ni 1 a\n", "truncated"},
      {"bytes after the checksum", good + "x\n", "truncated"},
      {"checksum mismatch", flipped, "checksum mismatch"},
      {"checksum not hex", "settings-store 1\ncrc32 0000000G\n", "bad checksum line"},
      {"unknown type", sealedStore("settings-store 1\nf 1 a\n"), "line 2: unknown entry type"},
      {"integer not a number", sealedStore("settings-store 1\ni yes a\n"), "bad integer"},
      {"integer with a leading zero", sealedStore("settings-store 1\ni 07 a\n"), "bad integer"},
      {"integer minus zero", sealedStore("settings-store 1\ni -0 a\n"), "bad integer"},
      {"integer with a plus", sealedStore("settings-store 1\ni +7 a\n"), "bad integer"},
      {"integer too large", sealedStore("settings-store 1\ni 2147483648 a\n"), "bad integer"},
      {"integer too small", sealedStore("settings-store 1\ni -2147483649 a\n"), "bad integer"},
      {"boolean not 0 or 1", sealedStore("settings-store 1\nb 1000 currentBlood\n"), "bad boolean"},
      {"empty value", sealedStore("settings-store 1\ni  key\n"), "bad integer"},
      {"no key", sealedStore("settings-store 1\ni 1\n"), "bad entry"},
      {"empty line", sealedStore("settings-store 1\n\n"), "bad entry"},
      {"key too long", sealedStore("settings-store 1\nb 1 " + std::string(129, 'k') + "\n"),
       "bad key"},
      {"key with a control byte", sealedStore("settings-store 1\nb 1 a\r\n"), "bad key"},
      {"key with a high byte", sealedStore("settings-store 1\nb 1 caf\xc3\xa9\n"), "bad key"},
      {"key twice", sealedStore("settings-store 1\ni 1 a\nb 1 a\n"), "line 3: key stored twice"},
      {"keys out of order", sealedStore("settings-store 1\ni 1 b\ni 1 a\n"), "out of order"},
      {"too many entries", manyEntries(engine::kMaxSettingsEntries + 1), "more than 4096"},
      {"larger than 1 MiB", std::string(engine::kMaxSettingsFileBytes + 1, 'x'), "larger"},
  };
  for (const auto& c : cases) {
    auto parsed = parseSettingsStore(c.bytes);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_NE(parsed.error().find(c.fault), std::string::npos)
        << c.name << ": error was \"" << parsed.error() << "\"";
  }
  // Exactly the limit still parses, which shows that the case with one entry more fails for its
  // count and not for the shape of the generated text.
  EXPECT_TRUE(parseSettingsStore(manyEntries(engine::kMaxSettingsEntries)));
}

TEST(SettingsFormat, KeyRules) {
  EXPECT_TRUE(engine::isValidSettingsKey("coinsNumber"));
  EXPECT_TRUE(engine::isValidSettingsKey(" "));
  EXPECT_TRUE(engine::isValidSettingsKey(std::string(128, 'a')));
  EXPECT_FALSE(engine::isValidSettingsKey(""));
  EXPECT_FALSE(engine::isValidSettingsKey(std::string(129, 'a')));
  EXPECT_FALSE(engine::isValidSettingsKey("line\nbreak"));
  // The length 8 keeps the NUL inside the key; without it the key would be "nul", which is valid.
  EXPECT_FALSE(engine::isValidSettingsKey(std::string("nul\0byte", 8)));
  EXPECT_FALSE(engine::isValidSettingsKey("\x7f"));
}

}  // namespace

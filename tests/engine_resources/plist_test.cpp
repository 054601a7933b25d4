/*
 * Checks parsePlist from text to tree: which field of a PlistValue each kind of value fills, how
 * dictionaries and arrays are searched, and what a refused input reports. Bodies go through
 * plist(), which adds the prolog and the root element, so a case shows just the part it is about.
 * Failing parses run inside stderrOf, which hands back the log, while the error text leaves
 * through a captured variable.
 */
#include "engine/resources/plist.h"

#include <gtest/gtest.h>

#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using Kind = PlistValue::Kind;
using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// Adds nothing between the root tags but the body, so plist("") gives a root element without a
// value, which one of the malformed cases relies on.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" +
         body + "</plist>\n";
}

TEST(Plist, ReadsEveryValueKindIntoATree) {
  auto value = parsePlist(plist(R"(
    <dict>
      <key>name</key><string> a &amp; b </string>
      <key>count</key><integer>-42</integer>
      <key>scale</key><real>1.5e1</real>
      <key>on</key><true/>
      <key>off</key><false/>
      <key>when</key><date>2026-01-01T00:00:00Z</date>
      <key>blob</key><data> AAEC </data>
      <key>empty</key><string/>
      <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>
    </dict>)"),
                          "values.plist");
  ASSERT_TRUE(value) << value.error();
  ASSERT_EQ(value->kind, Kind::kDict);
  // Text in a <string> keeps its outer spaces, and &amp; arrives as a plain ampersand.
  EXPECT_EQ(value->find("name")->text, " a & b ");
  EXPECT_EQ(value->find("count")->integer, -42);
  EXPECT_DOUBLE_EQ(value->find("scale")->real, 15.0);
  EXPECT_TRUE(value->find("on")->boolean);
  EXPECT_EQ(value->find("off")->kind, Kind::kBoolean);
  EXPECT_FALSE(value->find("off")->boolean);
  EXPECT_EQ(value->find("when")->kind, Kind::kDate);
  EXPECT_EQ(value->find("when")->text, "2026-01-01T00:00:00Z");
  // Unlike a string, <data> loses its surrounding spaces; the base64 text itself stays undecoded.
  EXPECT_EQ(value->find("blob")->text, "AAEC");
  EXPECT_EQ(value->find("empty")->text, "");
  const PlistValue* list = value->find("list");
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[0].integer, 1);
  EXPECT_EQ(list->items[1].find("k")->text, "v");
  EXPECT_EQ(value->find("missing"), nullptr);
  EXPECT_EQ(list->find("k"), nullptr) << "an array has no keys";
}

TEST(Plist, RepeatedKeyKeepsItsLastValue) {
  auto value =
      parsePlist(plist("<dict><key>b</key><integer>1</integer><key>a</key><integer>2</integer>"
                       "<key>b</key><integer>3</integer></dict>"),
                 "repeat.plist");
  ASSERT_TRUE(value) << value.error();
  // Three pairs leave two entries, because the second "b" replaces the value 1 with 3 instead of
  // adding an entry.
  ASSERT_EQ(value->entries.size(), 2u);
  EXPECT_EQ(value->find("a")->integer, 2);
  EXPECT_EQ(value->find("b")->integer, 3);
}

// Gives depth arrays, one inside the other: nested(2) is <array><array></array></array>.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text;
}

TEST(Plist, MalformedListsGiveOneLineNamingTheFile) {
  const struct {
    const char* label;
    std::string xml;
    const char* fault;
  } cases[] = {
      {"empty", "", "empty file"},
      {"not xml", "plist", "malformed XML"},
      {"unclosed", "<plist><dict>", "malformed XML"},
      {"wrong root", "<dict></dict>", "not <plist>"},
      {"no value", plist(""), "holds no value"},
      {"two values", plist("<true/><false/>"), "more than one value"},
      {"key without value", plist("<dict><key>a</key></dict>"), "without a value"},
      {"value without key", plist("<dict><string>a</string></dict>"), "where a <key> belongs"},
      {"unknown element", plist("<set/>"), "unknown element <set>"},
      {"bad integer", plist("<integer>12x</integer>"), "bad <integer>"},
      {"integer overflow", plist("<integer>99999999999999999999</integer>"), "bad <integer>"},
      {"bad real", plist("<real>nan</real>"), "bad <real>"},
      {"too deep", plist(nested(kMaxPlistDepth + 1)), "nested deeper than 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    // The parse has to happen inside the lambda, since its log line is caught only while stderrOf
    // runs.
    const std::string log = stderrOf([&] { error = parsePlist(c.xml, "ui/bad.plist").error(); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("ui/bad.plist"), std::string::npos) << log;
  }
  // The deepest permitted nesting still parses; together with the "too deep" case, one level more,
  // this pins the limit from both sides.
  EXPECT_TRUE(parsePlist(plist(nested(kMaxPlistDepth)), "deep.plist"));
}

TEST(Plist, ValueCountIsLimited) {
  std::string many = "<array>";
  // The array itself comes on top of its kMaxPlistValues children, which makes one value more than
  // the limit.
  for (std::size_t i = 0; i < kMaxPlistValues; ++i) many += "<true/>";
  many += "</array>";
  std::string error;
  stderrOf([&] { error = parsePlist(plist(many), "many.plist").error(); });
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

/*
 * Turns XML property-list text into a tree of PlistValue. parsePlist has the XML parsed, checks
 * that a <plist> root holds exactly one element, and hands that element to a PlistParser, which
 * recurses through parse, parseArray and parseDict. Faults travel up as texts without the input's
 * name until parsePlist adds the name and logs them once. Dictionaries leave parseDict sorted and
 * with unique keys, which the binary search in PlistValue::find depends on.
 */
#include "engine/resources/plist.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"
#include "engine/resources/number_text.h"
#include "engine/resources/xml_document.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"plist"};
}  // namespace

namespace engine {

namespace {

using tinyxml2::XMLElement;

class PlistParser {
 public:
  // Returns the value, or an error text without the file name.
  Result<PlistValue> parse(const XMLElement& element, int depth) {
    // Containers count as values too, <key> elements do not: a dictionary of two strings counts as
    // 3. Counting on entry stops an oversized document before more of its tree is built.
    if (++count_ > kMaxPlistValues) {
      return Error{"more than " + std::to_string(kMaxPlistValues) + " values"};
    }
    const std::string_view tag = element.Name();
    const int line = element.GetLineNum();
    PlistValue value;
    if (tag == "string") {
      value.kind = PlistValue::Kind::kString;
      // Taken as xmlText gives it, without the trimming that dates and data get below.
      value.text = xmlText(element);
    } else if (tag == "date" || tag == "data") {
      value.kind = tag == "date" ? PlistValue::Kind::kDate : PlistValue::Kind::kData;
      value.text = trimSpace(xmlText(element));
    } else if (tag == "integer") {
      auto parsed = parseInteger(xmlText(element));
      if (!parsed) return Error{"line " + std::to_string(line) + ": bad <integer>"};
      value.kind = PlistValue::Kind::kInteger;
      value.integer = *parsed;
    } else if (tag == "real") {
      auto parsed = parseReal(xmlText(element));
      if (!parsed) return Error{"line " + std::to_string(line) + ": bad <real>"};
      value.kind = PlistValue::Kind::kReal;
      value.real = *parsed;
    } else if (tag == "true" || tag == "false") {
      value.kind = PlistValue::Kind::kBoolean;
      value.boolean = tag == "true";
    } else if (tag == "array" || tag == "dict") {
      // The top value is at depth 0, so containers may sit at depths 0 to 31, and a scalar inside
      // the deepest one still passes. Checking before the recursion also bounds the stack it uses.
      if (depth >= kMaxPlistDepth) {
        return Error{"line " + std::to_string(line) + ": nested deeper than " +
                     std::to_string(kMaxPlistDepth)};
      }
      auto filled =
          tag == "array" ? parseArray(element, depth, value) : parseDict(element, depth, value);
      if (!filled) return Error{filled.error()};
    } else {
      return Error{"line " + std::to_string(line) + ": unknown element <" +
                   printableText(tag, kShownNameBytes) + ">"};
    }
    return value;
  }

 private:
  // How many elements `element` holds: the values are made in place, never moved
  // to a larger buffer.
  static std::size_t childElements(const XMLElement& element) {
    std::size_t count = 0;
    for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
      ++count;
    return count;
  }

  Status parseArray(const XMLElement& element, int depth, PlistValue& value) {
    value.kind = PlistValue::Kind::kArray;
    value.items.reserve(childElements(element));
    for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
      auto item = parse(*child, depth + 1);
      if (!item) return Error{item.error()};
      value.items.push_back(std::move(item).value());
    }
    return Done{};
  }

  Status parseDict(const XMLElement& element, int depth, PlistValue& value) {
    value.kind = PlistValue::Kind::kDict;
    // Keys and values alternate, so half the child elements is the number of entries.
    value.entries.reserve(childElements(element) / 2);
    for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
      if (std::strcmp(child->Name(), "key") != 0) {
        return Error{"line " + std::to_string(child->GetLineNum()) + ": <" +
                     printableText(child->Name(), kShownNameBytes) + "> where a <key> belongs"};
      }
      // Whatever element follows is taken as the value; a second <key> here reaches parse, which
      // refuses it as an unknown element.
      auto* valueElement = child->NextSiblingElement();
      if (valueElement == nullptr) {
        return Error{"line " + std::to_string(child->GetLineNum()) + ": <key> without a value"};
      }
      auto entry = parse(*valueElement, depth + 1);
      if (!entry) return Error{entry.error()};
      value.entries.push_back({std::string(xmlText(*child)), std::move(entry).value()});
      // Steps onto the value, so that the loop's own advance lands on the next key.
      child = valueElement;
    }
    // Sorted for lookup; a stable sort keeps file order among equal keys, so that the
    // last occurrence of a repeated key can be kept. Most files list their keys in
    // order already, and then there is nothing to do.
    auto& entries = value.entries;
    const auto inOrder = [](const PlistEntry& a, const PlistEntry& b) { return a.key < b.key; };
    // Equal neighbours count as out of order too, so finding no such pair proves the keys both
    // sorted and unique. Keys a, b, b go on to the code below.
    if (std::adjacent_find(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
          return !inOrder(a, b);
        }) == entries.end()) {
      return Done{};
    }
    std::stable_sort(entries.begin(), entries.end(), inOrder);
    auto last = entries.begin();
    // Only the last entry of each run of equal keys is moved down to `last`. With a, b1, b2, c: a
    // stays, b1 is skipped, b2 goes to slot 1, c to slot 2, and the erase drops slot 3. The `last
    // != it` test avoids moving an entry onto itself.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      auto next = std::next(it);
      if (next != entries.end() && next->key == it->key) continue;
      if (last != it) *last = std::move(*it);
      ++last;
    }
    entries.erase(last, entries.end());
    return Done{};
  }

  // Runs on through the whole recursion and is not reset, so each document needs a parser of its
  // own.
  std::size_t count_ = 0;
};

}  // namespace

const PlistValue* PlistValue::find(std::string_view key) const {
  if (kind != Kind::kDict) return nullptr;
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const auto& entry, std::string_view k) { return entry.key < k; });
  // lower_bound stops at the first key not less than the wanted one, which may be a different key.
  // The pointer returned leads into `entries` and holds only while they stay unchanged.
  if (it == entries.end() || it->key != key) return nullptr;
  return &it->value;
}

double PlistValue::number() const {
  // Integers beyond 2^53 in magnitude may be rounded here.
  if (kind == Kind::kInteger) return static_cast<double>(integer);
  if (kind == Kind::kReal) return real;
  return 0.0;
}

Result<PlistValue> parsePlist(std::string_view xml, std::string_view name) {
  auto fail = [&](const std::string& fault) -> Error {
    std::string message = printableText(name, kShownNameBytes) + ": property list: " + fault;
    logError(kLog, message);
    return Error{std::move(message)};
  };
  auto document = parseXmlDocument(xml, kMaxPlistBytes);
  if (!document) return fail(document.error());
  const XMLElement* root = (*document)->RootElement();
  if (root == nullptr || std::strcmp(root->Name(), "plist") != 0) {
    return fail("the root element is not <plist>");
  }
  const XMLElement* top = root->FirstChildElement();
  if (top == nullptr) return fail("<plist> holds no value");
  if (top->NextSiblingElement() != nullptr) return fail("<plist> holds more than one value");
  PlistParser parser;
  // The values hold their text in strings of their own, so the result does not depend on
  // `document`, which ends with this call.
  auto value = parser.parse(*top, 0);
  if (!value) return fail(value.error());
  return value;
}

}  // namespace engine

/*
 * Reads a UI layout from JSON text into a LayoutData tree, refusing the whole file at the first
 * fault it reports. readLayout applies the size and nesting limits before RapidJSON sees the text,
 * then readDocument checks the top-level members and LayoutParser descends through the widgets.
 * Both use MemberReader, which lets a run of reads go on past a fault and keeps the first one, so
 * callers must test ok() before using the values. Errors travel up as results, and readLayout
 * alone adds the file's name and logs them.
 */
#include "engine/resources/layout_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"layout"};
}  // namespace

namespace engine {

namespace {

using rapidjson::Value;

// A widget at depth d opens level 2d, since each step down adds a children array and an object:
// the file object is level 1, the root 2, its children array 3, a child 4.
constexpr int kMaxJsonNesting = 100;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// RapidJSON's default parser recurses once per nesting level; refusing deep text
// beforehand keeps untrusted files from exhausting the stack.
bool nestingWithin(std::string_view json, int limit) {
  // Counts open brackets only and does not match their kinds. A stray closing bracket lowers the
  // count, but the parser stops with an error at that same bracket.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : json) {
    if (inString) {
      // The character after a backslash is passed over, so \" does not end the string, while in
      // \\" the second backslash is used up and the quote does end it. Brackets inside strings are
      // thus never counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

using Names = std::span<const std::string_view>;

// A member is accepted only if it is listed here or in its kind's list below, so a new one needs
// an entry as well as a read in LayoutParser; without the entry, files that use it are refused.
constexpr std::string_view kCommonMembers[] = {
    "kind",   "name",   "x",       "y",      "width", "height",       "anchorX",  "anchorY",
    "scaleX", "scaleY", "visible", "zOrder", "tag",   "touchEnabled", "children", "imageSource"};
constexpr std::string_view kPanelMembers[] = {"color", "image", "modal"};
constexpr std::string_view kButtonMembers[] = {"normal", "pressed", "disabled", "bright"};
constexpr std::string_view kImageViewMembers[] = {"image"};
constexpr std::string_view kTextAtlasMembers[] = {"text", "charMap", "itemWidth", "itemHeight",
                                                  "startChar"};
constexpr std::string_view kFileMembers[] = {"format",       "version",      "designWidth",
                                             "designHeight", "spriteSheets", "root"};

Names kindMembers(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::kPanel:
      return kPanelMembers;
    case WidgetKind::kButton:
      return kButtonMembers;
    case WidgetKind::kImageView:
      return kImageViewMembers;
    case WidgetKind::kTextAtlas:
      return kTextAtlasMembers;
  }
  return {};
}

bool contains(Names list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

// The view points into the RapidJSON value and must not outlive it. Taking the stored length keeps
// any NUL inside the string.
std::string_view stringOf(const Value& value) {
  return {value.GetString(), value.GetStringLength()};
}

// Reads the typed members of one JSON object; the first fault is kept as the error.
class MemberReader {
 public:
  MemberReader(const Value& object, std::string where)
      : object_(object), where_(std::move(where)) {}

  // Null means the member is absent. A member written as JSON null is found, and then fails the
  // type checks of the readers below.
  const Value* find(const char* key) const {
    auto it = object_.FindMember(key);
    return it == object_.MemberEnd() ? nullptr : &it->value;
  }

  // An absent member leaves `out` untouched, here and in the readers below, so whatever the caller
  // put there beforehand acts as the default.
  void readString(const char* key, std::string& out) {
    if (const Value* v = find(key)) {
      if (!v->IsString()) return fault(key, "must be a string");
      out.assign(v->GetString(), v->GetStringLength());
    }
  }

  void readBool(const char* key, bool& out) {
    if (const Value* v = find(key)) {
      if (!v->IsBool()) return fault(key, "must be true or false");
      out = v->GetBool();
    }
  }

  void readInt(const char* key, int& out, int low, int high) {
    if (const Value* v = find(key)) {
      // IsInt holds only for whole numbers that fit an int, so GetInt is not reached for 3.5, 3.0
      // or 3000000000.
      if (!v->IsInt() || v->GetInt() < low || v->GetInt() > high) {
        return fault(key,
                     "must be an integer in " + std::to_string(low) + ".." + std::to_string(high));
      }
      out = v->GetInt();
    }
  }

  void readNumber(const char* key, float& out, double low = -kMaxLayoutNumber) {
    if (const Value* v = find(key)) {
      // The range is tested on the double, before narrowing to float. Written as a negated
      // "inside" test, it would turn away a NaN as well.
      if (!v->IsNumber() || !(v->GetDouble() >= low && v->GetDouble() <= kMaxLayoutNumber)) {
        return fault(key,
                     low == 0.0 ? "must be a number in 0..1e6" : "must be a number within ±1e6");
      }
      out = static_cast<float>(v->GetDouble());
    }
  }

  // Keeps "not given" apart from zero: an absent member leaves the optional as it was. After a
  // faulty value it holds 0, which is not used because the fault makes the caller return an error.
  void readSize(const char* key, std::optional<float>& out) {
    if (find(key) == nullptr) return;
    float value = 0.0f;
    readNumber(key, value, 0.0);
    out = value;
  }

  void fault(std::string_view key, const std::string& what) {
    // Later faults are dropped, so the message names the first one met, for example: widget
    // root/ok: "x" must be a number within ±1e6.
    if (error_.empty()) error_ = where_ + ": \"" + std::string(key) + "\" " + what;
  }
  void fault(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const Value& object_;
  std::string where_;
  std::string error_;
};

// Turns a JSON widget and its descendants into WidgetData. One instance must serve a whole
// document, because the widget count runs on through the recursion.
class LayoutParser {
 public:
  // `path` serves only the error messages. `depth` is 1 for the root and grows by one for each
  // generation.
  Result<WidgetData> widget(const Value& value, const std::string& path, int depth) {
    const std::string where = "widget " + path;
    if (!value.IsObject()) return Error{where + ": is not an object"};
    if (depth > kMaxLayoutDepth) {
      return Error{where + ": nested deeper than " + std::to_string(kMaxLayoutDepth)};
    }
    // Counted before any member is read, so the limit stops a huge file at the first widget too
    // many, wherever in the tree it stands.
    if (++count_ > kMaxLayoutWidgets) {
      return Error{"more than " + std::to_string(kMaxLayoutWidgets) + " widgets"};
    }
    MemberReader members(value, where);
    WidgetData widget;
    std::string kind;
    members.readString("kind", kind);
    // Checked at once, because the kind decides which members are allowed; a "kind" that is not a
    // string would otherwise be reported as an unknown kind.
    if (!members.ok()) return Error{members.error()};
    if (kind == "Panel") {
      widget.kind = WidgetKind::kPanel;
    } else if (kind == "Button") {
      widget.kind = WidgetKind::kButton;
    } else if (kind == "ImageView") {
      widget.kind = WidgetKind::kImageView;
    } else if (kind == "TextAtlas") {
      widget.kind = WidgetKind::kTextAtlas;
    } else if (members.find("kind") == nullptr) {
      return Error{where + ": has no \"kind\""};
    } else {
      return Error{where + ": kind \"" + kind + "\" is not Panel, Button, ImageView or TextAtlas"};
    }

    // Every member must belong to the kind, once: a misspelt member is a fault, not a default.
    const auto own = kindMembers(widget.kind);
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
      const std::string_view key = stringOf(it->name);
      if (!contains(kCommonMembers, key) && !contains(own, key)) {
        return Error{where + ": unknown member \"" + std::string(key) + "\" for a " + kind};
      }
      // Only the members before this one are searched: in {"x": 1, "x": 2} the second "x" finds
      // the first and is refused. FindMember would return just the first and silently ignore the
      // other.
      if (std::count_if(value.MemberBegin(), it,
                        [&](const auto& m) { return stringOf(m.name) == key; }) > 0) {
        return Error{where + ": member \"" + std::string(key) + "\" appears twice"};
      }
    }

    // These defaults depend on the kind and must be set before the reads below, so that values
    // given in the file replace them.
    if (widget.kind == WidgetKind::kPanel) widget.anchorX = widget.anchorY = 0.0f;
    widget.touchEnabled = widget.kind == WidgetKind::kButton;
    members.readString("name", widget.name);
    members.readNumber("x", widget.x);
    members.readNumber("y", widget.y);
    members.readSize("width", widget.width);
    members.readSize("height", widget.height);
    members.readNumber("anchorX", widget.anchorX);
    members.readNumber("anchorY", widget.anchorY);
    members.readNumber("scaleX", widget.scaleX);
    members.readNumber("scaleY", widget.scaleY);
    members.readBool("visible", widget.visible);
    members.readInt("zOrder", widget.zOrder, kIntMin, kIntMax);
    members.readInt("tag", widget.tag, kIntMin, kIntMax);
    members.readBool("touchEnabled", widget.touchEnabled);
    // Starting from "frame" makes an absent member and an explicit "frame" alike: both leave the
    // widget's imageSource at its initial value.
    std::string source = "frame";
    members.readString("imageSource", source);
    if (source == "file") {
      widget.imageSource = ImageSource::kFile;
    } else if (source != "frame") {
      members.fault("imageSource", "must be \"frame\" or \"file\"");
    }
    readKindMembers(members, widget);
    // One test covers all the reads since the kind, those of readKindMembers included. Children
    // are parsed only once their parent's own members are good.
    if (!members.ok()) return Error{members.error()};

    if (const Value* children = members.find("children")) {
      if (!children->IsArray()) return Error{where + ": \"children\" must be an array"};
      // The array's length comes from the file, so the reservation is capped at the number of
      // widgets that could be accepted at all.
      widget.children.reserve(std::min<std::size_t>(children->Size(), kMaxLayoutWidgets));
      for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        const Value& child = (*children)[i];
        std::string childName = "[" + std::to_string(i) + "]";
        // The child's name is looked up before the child is checked, only to label its errors. An
        // unnamed third child of "root/menu" becomes "root/menu/[2]"; a name of the wrong type
        // also falls back to the index and is refused in the child's own pass.
        if (child.IsObject()) {
          auto it = child.FindMember("name");
          if (it != child.MemberEnd() && it->value.IsString() && it->value.GetStringLength() > 0) {
            childName = std::string(stringOf(it->value));
          }
        }
        auto parsed = this->widget(child, path + "/" + childName, depth + 1);
        // The error already carries the full path of the widget at fault, so it passes up through
        // the parents unchanged.
        if (!parsed) return Error{parsed.error()};
        widget.children.push_back(std::move(parsed).value());
      }
    }
    return widget;
  }

 private:
  // Reads the members that only one kind has. Faults go into `members`, which the caller must test
  // afterwards.
  static void readKindMembers(MemberReader& members, WidgetData& widget) {
    switch (widget.kind) {
      case WidgetKind::kPanel:
        if (const Value* color = members.find("color")) {
          // `good` also ends the loop, so elements are indexed only in an array of exactly four.
          // The colour is stored only once all four are valid; an absent member leaves it as it
          // was.
          bool good = color->IsArray() && color->Size() == 4;
          std::array<std::uint8_t, 4> rgba{};
          for (rapidjson::SizeType i = 0; good && i < 4; ++i) {
            const Value& c = (*color)[i];
            good = c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
            if (good) rgba[i] = static_cast<std::uint8_t>(c.GetInt());
          }
          if (!good) return members.fault("color", "must be [r, g, b, a] of integers 0..255");
          widget.color = rgba;
        }
        members.readString("image", widget.image);
        members.readBool("modal", widget.modal);
        break;
      case WidgetKind::kButton:
        members.readString("normal", widget.normal);
        members.readString("pressed", widget.pressed);
        members.readString("disabled", widget.disabled);
        members.readBool("bright", widget.bright);
        break;
      case WidgetKind::kImageView:
        members.readString("image", widget.image);
        break;
      case WidgetKind::kTextAtlas: {
        members.readString("text", widget.text);
        members.readString("charMap", widget.charMap);
        // The lower bound of 1 keeps zero and negative cell sizes out of the widget.
        members.readInt("itemWidth", widget.itemWidth, 1, 8192);
        members.readInt("itemHeight", widget.itemHeight, 1, 8192);
        // Seeded with the current character, so an absent member passes the length test and
        // changes nothing.
        std::string start(1, widget.startChar);
        members.readString("startChar", start);
        // The length is in bytes: an empty string is refused, and so is "é", which takes two bytes
        // in UTF-8.
        if (start.size() != 1)
          return members.fault("startChar", "must be a string of one character");
        widget.startChar = start[0];
        break;
      }
    }
  }

  // Widgets met so far in this document, over all branches and depths.
  std::size_t count_ = 0;
};

// Checks the top level, then hands "root" to a LayoutParser. Member names are vetted first, as for
// widgets, so that a misspelt or repeated one is an error.
Result<LayoutData> readDocument(const Value& document) {
  if (!document.IsObject()) return Error{"the file is not a JSON object"};
  for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
    const std::string_view key = stringOf(it->name);
    if (!contains(kFileMembers, key)) return Error{"unknown member \"" + std::string(key) + "\""};
    if (std::count_if(document.MemberBegin(), it,
                      [&](const auto& m) { return stringOf(m.name) == key; }) > 0) {
      return Error{"member \"" + std::string(key) + "\" appears twice"};
    }
  }
  MemberReader members(document, "file");
  std::string format;
  members.readString("format", format);
  // `format` stays empty when the member is absent, so this refuses a missing format as well as a
  // wrong one.
  if (members.ok() && format != "ui-layout") members.fault("format", "must be \"ui-layout\"");
  LayoutData layout;
  const Value* version = members.find("version");
  // Tested by hand because readInt would accept a file without a version.
  if (version == nullptr || !version->IsInt() || version->GetInt() != 1) {
    members.fault("version", "must be 1");
  }
  members.readNumber("designWidth", layout.designWidth, 0.0);
  members.readNumber("designHeight", layout.designHeight, 0.0);
  if (const Value* sheets = members.find("spriteSheets")) {
    // The size is asked only of an array; the order of the two tests matters.
    if (!sheets->IsArray() || sheets->Size() > kMaxLayoutSpriteSheets) {
      members.fault("spriteSheets", "must be an array of at most " +
                                        std::to_string(kMaxLayoutSpriteSheets) + " names");
    } else {
      for (const Value& sheet : sheets->GetArray()) {
        if (!sheet.IsString() || sheet.GetStringLength() == 0) {
          members.fault("spriteSheets", "must hold non-empty strings");
          break;
        }
        layout.spriteSheets.emplace_back(stringOf(sheet));
      }
    }
  }
  // Faults of the top-level members are reported before any widget is parsed.
  if (!members.ok()) return Error{members.error()};
  const Value* root = members.find("root");
  if (root == nullptr) return Error{"file: has no \"root\" widget"};
  std::string rootPath = "root";
  // Labels the error paths with the root's own name when it has one. A root that is not an object
  // keeps "root" here and is refused by the parser.
  if (root->IsObject()) {
    auto it = root->FindMember("name");
    if (it != root->MemberEnd() && it->value.IsString() && it->value.GetStringLength() > 0) {
      rootPath = std::string(stringOf(it->value));
    }
  }
  LayoutParser parser;
  auto widget = parser.widget(*root, rootPath, 1);
  if (!widget) return Error{widget.error()};
  layout.root = std::move(widget).value();
  return layout;
}

}  // namespace

Result<LayoutData> readLayout(std::string_view json, std::string_view name) {
  // Every failure leaves through here, so each is logged once and the caller gets the same text,
  // led by the file's name.
  auto fail = [&](const std::string& fault) -> Error {
    std::string message = std::string(name) + ": layout: " + fault;
    logError(kLog, message);
    return Error{std::move(message)};
  };
  // The cheapest test comes first: an oversized text is neither scanned nor parsed.
  if (json.size() > kMaxLayoutBytes) {
    return fail("file of " + std::to_string(json.size()) + " bytes is larger than the limit of " +
                std::to_string(kMaxLayoutBytes));
  }
  // Must come before Parse, which recurses through the nesting. Exactly 100 levels pass; the
  // bracket that opens the 101st is refused.
  if (!nestingWithin(json, kMaxJsonNesting)) {
    return fail("JSON nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  }
  rapidjson::Document document;
  // The length is passed because a string_view need not end in a NUL.
  document.Parse(json.data(), json.size());
  if (document.HasParseError()) {
    return fail(std::string("malformed JSON at byte ") + std::to_string(document.GetErrorOffset()) +
                ": " + rapidjson::GetParseError_En(document.GetParseError()));
  }
  auto layout = readDocument(document);
  if (!layout) return fail(layout.error());
  return layout;
}

}  // namespace engine

/*
 * Turns a sprite sheet's property list into a name-sorted list of frames. readSpriteSheet parses
 * the list, takes the format and texture size from the metadata, then runs a FrameReader over each
 * listed frame and passes the result through checkGeometry. The format must be known before the
 * frames are read, because it decides which property names apply; BraceText reads the properties
 * written in braces. Aliases are gathered along the way and become frames once the listed ones are
 * complete, after which sorting and removal of repeated names finish the sheet. The first fault
 * ends the reading.
 */
#include "engine/resources/plist_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/base/log.h"
#include "engine/resources/image.h"
#include "engine/resources/number_text.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"plist"};
}  // namespace

namespace engine {

namespace {

using Kind = PlistValue::Kind;

// Reads the brace notation of sprite packers: "{x,y}" and "{{x,y},{w,h}}".
class BraceText {
 public:
  // Keeps a view, not a copy: the string behind `text` must outlive this reader.
  explicit BraceText(std::string_view text) : text_(text) {}

  // For "{12,34}", take removes the brace, number reads "12" and leaves ",34}", take removes the
  // comma, and number reads "34" up to the closing brace. A third number fails, since "34,5" is
  // not a real. After a failure the text is partly consumed, so the reader cannot be used for
  // another try.
  std::optional<std::pair<float, float>> pair() {
    if (!take('{')) return std::nullopt;
    auto a = number(',');
    if (!a || !take(',')) return std::nullopt;
    auto b = number('}');
    if (!b || !take('}')) return std::nullopt;
    return std::pair{*a, *b};
  }

  // Each inner pair() consumes its own braces; only the outer braces and the comma between the
  // pairs are taken here.
  std::optional<SheetRect> rect() {
    if (!take('{')) return std::nullopt;
    auto origin = pair();
    if (!origin || !take(',')) return std::nullopt;
    auto size = pair();
    if (!size || !take('}')) return std::nullopt;
    return SheetRect{origin->first, origin->second, size->first, size->second};
  }

  // pair() and rect() stop behind their closing brace, so callers need this to refuse trailing
  // text such as "{1,2}x".
  bool atEnd() {
    text_ = trimSpace(text_);
    return text_.empty();
  }

 private:
  bool take(char c) {
    text_ = trimSpace(text_);
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }

  // The terminator stays in the text for the caller's take() to check and remove. Spaces around
  // the number are accepted by parseReal.
  std::optional<float> number(char terminator) {
    const auto end = text_.find(terminator);
    if (end == std::string_view::npos) return std::nullopt;
    auto value = parseReal(text_.substr(0, end));
    text_.remove_prefix(end);
    // Values beyond float range would turn infinite; the limits check rejects them later.
    if (!value || std::abs(*value) > 1e30) return std::nullopt;
    return static_cast<float>(*value);
  }

  std::string_view text_;
};

// Reads the properties of one frame; errors are texts for the caller to prefix.
class FrameReader {
 public:
  // `properties` is held by reference and must outlive the reader.
  FrameReader(const PlistValue& properties, int format) : props_(properties), format_(format) {}

  Result<SpriteSheetData::Frame> read() {
    SpriteSheetData::Frame frame;
    bool haveSource = false;
    if (format_ == 0) {
      // All four are read before the test, but setError keeps the first fault, so a frame lacking
      // both x and width is reported for x.
      auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
      if (!x || !y || !w || !h) return fault();
      frame.rect = SheetRect{*x, *y, *w, *h};
      // A null result means either absent, which is fine, or malformed, which has set error_. The
      // check of error_ below tells the two apart.
      if (auto v = optionalNumber("offsetX")) frame.offsetX = *v;
      if (auto v = optionalNumber("offsetY")) frame.offsetY = *v;
      auto sw = optionalNumber("originalWidth"), sh = optionalNumber("originalHeight");
      if (!error_.empty()) return fault();
      // The untrimmed size counts only when both sides are given; one alone is dropped in favour
      // of the rectangle's size.
      if (sw && sh) {
        frame.sourceWidth = *sw;
        frame.sourceHeight = *sh;
        haveSource = true;
      }
    } else {
      // Format 3 stores the same facts as formats 1 and 2 under other property names.
      const bool modern = format_ == 3;
      auto rect = rectangle(modern ? "textureRect" : "frame");
      if (!rect) return fault();
      frame.rect = *rect;
      if (auto offset = optionalPair(modern ? "spriteOffset" : "offset")) {
        std::tie(frame.offsetX, frame.offsetY) = *offset;
      }
      if (auto source = optionalPair(modern ? "spriteSourceSize" : "sourceSize")) {
        std::tie(frame.sourceWidth, frame.sourceHeight) = *source;
        haveSource = true;
      }
      // In format 1 a "rotated" property is not looked at, and the frame stays upright.
      if (format_ >= 2) frame.rotated = optionalBoolean(modern ? "textureRotated" : "rotated");
      // Catches a malformed offset, source size or rotation flag, none of which stops the reading
      // by itself.
      if (!error_.empty()) return fault();
    }
    // The rectangle holds the upright size even for a rotated frame, so width and height are not
    // swapped here.
    if (!haveSource) {
      frame.sourceWidth = frame.rect.width;
      frame.sourceHeight = frame.rect.height;
    }
    return frame;
  }

  /// The format 3 "aliases" of the frame; an error text when present but malformed.
  Result<std::vector<std::string>> aliases() {
    std::vector<std::string> names;
    const PlistValue* list = props_.find("aliases");
    if (format_ != 3 || list == nullptr) return names;
    if (list->kind != Kind::kArray) return Error{"\"aliases\" is not an array"};
    for (const PlistValue& alias : list->items) {
      if (alias.kind != Kind::kString) return Error{"an alias is not a string"};
      names.push_back(alias.text);
    }
    return names;
  }

 private:
  // Call only after a helper has recorded a fault, or the error would carry no text.
  Error fault() const { return Error{error_}; }

  // The first fault wins; later ones are often mere consequences or less useful to report.
  void setError(std::string text) {
    if (error_.empty()) error_ = std::move(text);
  }

  std::optional<float> number(const char* key) {
    const PlistValue* value = props_.find(key);
    if (value == nullptr) {
      setError(std::string("\"") + key + "\" is missing");
      return std::nullopt;
    }
    // Integers and reals are both accepted. The 1e30 bound keeps the cast to float below within
    // range.
    if (!value->isNumber() || !std::isfinite(value->number()) || std::abs(value->number()) > 1e30) {
      setError(std::string("\"") + key + "\" is not a number");
      return std::nullopt;
    }
    return static_cast<float>(value->number());
  }

  std::optional<float> optionalNumber(const char* key) {
    // Testing for presence first keeps an absent property from being recorded as missing.
    if (props_.find(key) == nullptr) return std::nullopt;
    return number(key);
  }

  std::optional<SheetRect> rectangle(const char* key) {
    const PlistValue* value = props_.find(key);
    if (value == nullptr) {
      setError(std::string("\"") + key + "\" is missing");
      return std::nullopt;
    }
    BraceText text(value->text);
    // The kind is tested because dates and data carry text as well, and must not pass for a
    // rectangle.
    auto rect = value->kind == Kind::kString ? text.rect() : std::nullopt;
    if (!rect || !text.atEnd()) {
      setError(std::string("\"") + key + "\" is not of the form {{x,y},{w,h}}");
      return std::nullopt;
    }
    return rect;
  }

  std::optional<std::pair<float, float>> optionalPair(const char* key) {
    const PlistValue* value = props_.find(key);
    if (value == nullptr) return std::nullopt;
    BraceText text(value->text);
    auto pair = value->kind == Kind::kString ? text.pair() : std::nullopt;
    if (!pair || !text.atEnd()) {
      setError(std::string("\"") + key + "\" is not of the form {a,b}");
      return std::nullopt;
    }
    return pair;
  }

  bool optionalBoolean(const char* key) {
    const PlistValue* value = props_.find(key);
    if (value == nullptr) return false;
    if (value->kind != Kind::kBoolean)
      setError(std::string("\"") + key + "\" is not <true/> or <false/>");
    // For a value of another kind this is the member's default, false; the fault recorded above
    // makes read() fail anyway.
    return value->boolean;
  }

  const PlistValue& props_;
  int format_;
  std::string error_;
};

// Rejects geometry that no texture can hold; the error text names the fault.
std::optional<std::string> checkGeometry(const SpriteSheetData::Frame& frame,
                                         const SpriteSheetData& sheet) {
  const SheetRect& r = frame.rect;
  constexpr auto kMax = static_cast<float>(kMaxImageSidePixels);
  // A rotated frame lies on its side in the texture: one of 100 x 40 covers 40 pixels across and
  // 100 down.
  const float coveredWidth = frame.rotated ? r.height : r.width;
  const float coveredHeight = frame.rotated ? r.width : r.height;
  for (float v : {r.x, r.y, r.width, r.height, frame.sourceWidth, frame.sourceHeight}) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(v >= 0.0f && v <= kMax)) return "sizes and positions must lie within 0..8192";
  }
  for (float v : {frame.offsetX, frame.offsetY}) {
    if (!(std::abs(v) <= kMax)) return "offsets must lie within -8192..8192";
  }
  // Position and size can each be within the limit while their sum is not: x 8000 with width 400
  // ends at 8400.
  if (r.x + coveredWidth > kMax || r.y + coveredHeight > kMax) {
    return "the rectangle reaches beyond 8192 pixels";
  }
  // The width stays 0 when the metadata gives no size, and then there is nothing to compare with.
  if (sheet.textureWidth > 0.0f &&
      (r.x + coveredWidth > sheet.textureWidth || r.y + coveredHeight > sheet.textureHeight)) {
    return "the rectangle reaches beyond the texture size in the metadata";
  }
  return std::nullopt;
}

}  // namespace

Result<SpriteSheetData> readSpriteSheet(std::string_view xml, std::string_view name) {
  auto fail = [&](const std::string& fault) -> Error {
    std::string message = std::string(name) + ": sprite sheet: " + fault;
    logError(kLog, message);
    return Error{std::move(message)};
  };
  auto root = parsePlist(xml, name);
  if (!root) return Error{root.error()};  // parsePlist has reported it

  if (root->kind != Kind::kDict) return fail("the property list is not a dictionary");
  const PlistValue* frames = root->find("frames");
  if (frames == nullptr || frames->kind != Kind::kDict) {
    return fail("no \"frames\" dictionary");
  }
  SpriteSheetData sheet;
  if (const PlistValue* metadata = root->find("metadata")) {
    if (metadata->kind != Kind::kDict) return fail("\"metadata\" is not a dictionary");
    if (const PlistValue* format = metadata->find("format")) {
      if (format->kind != Kind::kInteger) return fail("metadata \"format\" is not an integer");
      // Checked on the 64-bit value, before the cast to int could change it.
      if (format->integer < 0 || format->integer > 3) {
        return fail("format " + std::to_string(format->integer) + " is not supported (0 to 3)");
      }
      sheet.format = static_cast<int>(format->integer);
    }
    if (const PlistValue* texture = metadata->find("textureFileName")) {
      if (texture->kind != Kind::kString) return fail("\"textureFileName\" is not a string");
      sheet.textureFileName = texture->text;
    }
    if (const PlistValue* size = metadata->find("size")) {
      // A value that is not a string becomes an empty view, which pair() refuses at its first
      // brace.
      BraceText text(size->kind == Kind::kString ? size->text : std::string_view());
      auto pair = text.pair();
      if (!pair || !text.atEnd() || !(pair->first >= 0.0f && pair->first <= kMaxImageSidePixels) ||
          !(pair->second >= 0.0f && pair->second <= kMaxImageSidePixels)) {
        return fail("metadata \"size\" is not of the form {w,h} within 0..8192");
      }
      std::tie(sheet.textureWidth, sheet.textureHeight) = *pair;
    }
  }

  // Aliases name frames of their own; they are added once every listed frame is known.
  std::vector<std::pair<std::string, std::size_t>> aliases;
  for (const auto& [frameName, properties] : frames->entries) {
    if (properties.kind != Kind::kDict) {
      return fail("frame \"" + frameName + "\" is not a dictionary");
    }
    // Counts the aliases gathered so far as well, so reading stops early instead of after the
    // whole list.
    if (sheet.frames.size() + aliases.size() >= kMaxSheetFrames) {
      return fail("more than " + std::to_string(kMaxSheetFrames) + " frames");
    }
    FrameReader reader(properties, sheet.format);
    auto frame = reader.read();
    if (!frame) return fail("frame \"" + frameName + "\": " + frame.error());
    frame->name = frameName;
    if (auto fault = checkGeometry(*frame, sheet)) {
      return fail("frame \"" + frameName + "\": " + *fault);
    }
    auto names = reader.aliases();
    if (!names) return fail("frame \"" + frameName + "\": " + names.error());
    // The size before the push_back below is the index this frame is about to get, so the two
    // lines must keep their order. An index stays valid when the vector grows, where a pointer
    // might not.
    for (std::string& alias : *names) aliases.emplace_back(std::move(alias), sheet.frames.size());
    sheet.frames.push_back(std::move(frame).value());
  }
  // The loop tests the total before it adds a frame, so the last frame's aliases are not covered
  // there: 16383 entries plus a frame with 5 aliases make 16389. Repeated names still count at
  // this point.
  if (sheet.frames.size() + aliases.size() > kMaxSheetFrames) {
    return fail("more than " + std::to_string(kMaxSheetFrames) + " frames");
  }

  for (auto& [alias, index] : aliases) {
    // Must run before the sort, which would make the stored indices point at other frames.
    SpriteSheetData::Frame copy = sheet.frames[index];
    copy.name = std::move(alias);
    sheet.frames.push_back(std::move(copy));
  }
  // Listed frames come before the aliases and a stable sort keeps that order among equal
  // names, so a listed frame wins over an alias of its name, and the first alias over a
  // repeated one.
  auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
  std::stable_sort(sheet.frames.begin(), sheet.frames.end(), byName);
  auto sameName = [](const auto& a, const auto& b) { return a.name == b.name; };
  // unique keeps the first of each run of equal names. If listed frame "a" has the alias "b" and
  // "b" is listed too, the order is a, b, b, and the alias copy at the end is dropped.
  sheet.frames.erase(std::unique(sheet.frames.begin(), sheet.frames.end(), sameName),
                     sheet.frames.end());
  return sheet;
}

}  // namespace engine

#include "game/collision/collision_file.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"game"};
}  // namespace

namespace {

using rapidjson::Value;

// One step from a value to a part of it: a member by name, or an array element.
struct Step {
  const char* member;  // null for an array element
  int index;
};

Step member(const char* name) {
  return Step{name, 0};
}
Step element(int index) {
  return Step{nullptr, index};
}

// Where a walk stopped, for a message: the first `count` steps, as
// "entry 1: "normalAttack"[2]."attack"". Built only when a walk fails.
std::string describe(std::initializer_list<Step> steps, std::size_t count) {
  std::string where;
  std::size_t i = 0;
  for (const Step& step : steps) {
    if (i++ == count) break;
    if (step.member) {
      if (!where.empty()) where += where.back() == ':' ? " " : ".";
      where += std::string("\"") + step.member + "\"";
    } else {
      where += i == 1 ? "entry " + std::to_string(step.index) + ":"
                      : "[" + std::to_string(step.index) + "]";
    }
  }
  return where;
}

// Walks `steps` from the file's root array. Null when a step fails, with
// `fault` saying why and `where` how far it got. Allocates nothing on the
// way to a value: the readers run once per enemy a hit tests.
const Value* walk(const Value& root, std::initializer_list<Step> steps, std::string& where,
                  std::string& fault) {
  const Value* value = &root;
  std::size_t taken = 0;
  for (const Step& step : steps) {
    if (step.member) {
      if (!value->IsObject()) {
        fault = "is not an object";
        break;
      }
      const auto found = value->FindMember(step.member);
      if (found == value->MemberEnd()) {
        ++taken;
        fault = "is missing";
        break;
      }
      value = &found->value;
    } else {
      if (!value->IsArray()) {
        fault = "is not an array";
        break;
      }
      if (step.index < 0 || static_cast<unsigned>(step.index) >= value->Size()) {
        const bool entry = taken == 0;
        fault = (entry ? "entry " : "[") + std::to_string(step.index) + (entry ? "" : "]") +
                " is out of range (the list has " + std::to_string(value->Size()) + ")";
        break;
      }
      value = &(*value)[static_cast<rapidjson::SizeType>(step.index)];
    }
    ++taken;
  }
  if (fault.empty()) return value;
  where = describe(steps, taken);
  return nullptr;
}

// The members "x" and "y" of a point (the first of each, as a lookup by name
// would find), or false when it is no object or lacks one. A scan by the
// one-letter names: this runs for every point of every polygon a hit tests.
bool coordinatesOf(const Value& point, const Value*& x, const Value*& y) {
  x = y = nullptr;
  if (!point.IsObject()) return false;
  for (auto m = point.MemberBegin(); m != point.MemberEnd(); ++m) {
    if (m->name.GetStringLength() != 1) continue;
    const char name = m->name.GetString()[0];
    if (name == 'x' && !x) {
      x = &m->value;
    } else if (name == 'y' && !y) {
      y = &m->value;
    }
  }
  return x && y;
}

// A polygon list: an array of at most 32 objects with integer "x" and "y",
// read into `out` (found); false with `fault` set otherwise.
bool readPolygonList(const Value& list, PolygonPoints& out, std::string& fault) {
  if (!list.IsArray()) {
    fault = "is not an array";
    return false;
  }
  if (list.Size() > static_cast<unsigned>(PolygonPoints::kCapacity)) {
    fault = "has " + std::to_string(list.Size()) + " points, more than " +
            std::to_string(PolygonPoints::kCapacity);
    return false;
  }
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value* x = nullptr;
    const Value* y = nullptr;
    if (!coordinatesOf(list[i], x, y) || !x->IsInt() || !y->IsInt()) {
      fault = "point " + std::to_string(i) + " lacks an integer \"x\" and \"y\"";
      return false;
    }
    out.points[i] = engine::Vec2(static_cast<float>(x->GetInt()), static_cast<float>(y->GetInt()));
  }
  out.found = true;
  return true;
}

}  // namespace

// Where each list the game asks for is kept once read: per entry, the body,
// the skill, the 5 × 8 normal attacks and the 8 strikes.
constexpr int kSteps = 5;
constexpr int kFacings = 8;
constexpr int kBodySlot = 0;
constexpr int kSkillSlot = 1;
constexpr int kNormalSlots = 2;
constexpr int kStrikeSlots = kNormalSlots + kSteps * kFacings;
constexpr int kSlotsPerEntry = kStrikeSlots + kFacings;
// Lists are kept for this many entries at most (the game's files have 3 and
// 16), so that a file of a million empty entries cannot make the store huge.
constexpr std::size_t kKeptEntries = 64;

struct CollisionFile::Document {
  rapidjson::Document json;
  // The lists already read (found or not), by slot; null until asked for.
  // Read once, a list is answered by a copy: hit resolution asks for a body
  // per tested enemy. The document never changes, so neither does an answer.
  mutable std::vector<std::unique_ptr<const PolygonPoints>> read;

  // The slot of a list within its entry, or −1 for a request outside what
  // the game asks (answered by a walk each time).
  int slot(int entry, int inEntry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= keptEntries()) return -1;
    return entry * kSlotsPerEntry + inEntry;
  }
  std::size_t keptEntries() const { return std::min<std::size_t>(json.Size(), kKeptEntries); }

  // The list at `steps` through its slot: read on the first request, then
  // kept (a fault is reported on the first request only, as it is anyway).
  PolygonPoints kept(int at, const std::string& fileName, std::initializer_list<Step> steps) const {
    if (at < 0) return polygon(fileName, steps);
    if (read.empty()) read.resize(keptEntries() * kSlotsPerEntry);
    std::unique_ptr<const PolygonPoints>& slotted = read[static_cast<std::size_t>(at)];
    if (!slotted) slotted = std::make_unique<const PolygonPoints>(polygon(fileName, steps));
    return *slotted;
  }

  // The polygon list at `steps`, or a list not found after one line on stderr.
  PolygonPoints polygon(const std::string& fileName, std::initializer_list<Step> steps) const {
    std::string where, fault;
    PolygonPoints points;
    const Value* list = walk(json, steps, where, fault);
    if (list) {
      if (readPolygonList(*list, points, fault)) return points;
      where = describe(steps, steps.size());
    }
    report(fileName, where, fault);
    return PolygonPoints{};
  }

  static void report(const std::string& fileName, const std::string& where,
                     const std::string& fault) {
    const std::string message =
        fileName + ": " + (where.empty() ? fault : where + " " + fault) + "; no polygon";
    engine::logErrorOnce(kLog, message, message);
  }
};

CollisionFile::CollisionFile(std::unique_ptr<Document> document, std::string name)
    : document_(std::move(document)), name_(std::move(name)) {}

CollisionFile::~CollisionFile() = default;

engine::Result<std::shared_ptr<const CollisionFile>> CollisionFile::parse(std::string_view text,
                                                                          std::string name) {
  auto fail = [&](const std::string& fault) -> engine::Error {
    std::string message = name + ": collision data: " + fault;
    engine::logErrorOnce(kLog, message, message);
    return engine::Error{std::move(message)};
  };
  if (text.size() > kMaxBytes) {
    return fail("file of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                std::to_string(kMaxBytes));
  }
  auto document = std::make_unique<Document>();
  // The iterative parser gives the same document as the default one without
  // recursing once per nesting level, so deep text cannot exhaust the stack.
  document->json.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (document->json.HasParseError()) {
    return fail("malformed JSON at byte " + std::to_string(document->json.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document->json.GetParseError()));
  }
  if (!document->json.IsArray()) return fail("the top level is not an array of entries");
  return std::shared_ptr<const CollisionFile>(
      new CollisionFile(std::move(document), std::move(name)));
}

std::size_t CollisionFile::entryCount() const {
  return document_->json.Size();
}

PolygonPoints CollisionFile::body(int entry) const {
  return document_->kept(document_->slot(entry, kBodySlot), name_,
                         {element(entry), member("attackedArea")});
}

PolygonPoints CollisionFile::skillAttack(int entry) const {
  return document_->kept(document_->slot(entry, kSkillSlot), name_,
                         {element(entry), member("skillAttack")});
}

PolygonPoints CollisionFile::normalAttack(int entry, int step, int facing) const {
  const bool known = step >= 0 && step < kSteps && facing >= 0 && facing < kFacings;
  return document_->kept(
      known ? document_->slot(entry, kNormalSlots + step * kFacings + facing) : -1, name_,
      {element(entry), member("normalAttack"), element(step), member("attack"), element(facing),
       member("frame")});
}

PolygonPoints CollisionFile::strike(int entry, int facing) const {
  const bool known = facing >= 0 && facing < kFacings;
  return document_->kept(known ? document_->slot(entry, kStrikeSlots + facing) : -1, name_,
                         {element(entry), member("attackType"), element(facing), member("frame")});
}

std::vector<engine::Vec2> CollisionFile::bulletPoints(int entry) const {
  std::string where, fault;
  const Value* list = walk(document_->json, {element(entry), member("bulletPoint")}, where, fault);
  std::vector<engine::Vec2> points;
  if (list && !list->IsArray()) fault = "is not an array";
  if (list && list->IsArray() && list->Size() > static_cast<unsigned>(PolygonPoints::kCapacity)) {
    fault = "has " + std::to_string(list->Size()) + " points, more than " +
            std::to_string(PolygonPoints::kCapacity);
  }
  if (fault.empty()) {
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const Value* x = nullptr;
      const Value* y = nullptr;
      const bool numbers = coordinatesOf((*list)[i], x, y) && x->IsNumber() && y->IsNumber();
      const engine::Vec2 p = numbers ? engine::Vec2(static_cast<float>(x->GetDouble()),
                                                    static_cast<float>(y->GetDouble()))
                                     : engine::Vec2();
      if (!numbers || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        fault = "point " + std::to_string(i) + " lacks a finite \"x\" and \"y\"";
        break;
      }
      points.push_back(p);
    }
  }
  if (fault.empty()) return points;
  if (list) where = describe({element(entry), member("bulletPoint")}, 2);
  const std::string message =
      name_ + ": " + (where.empty() ? fault : where + " " + fault) + "; no bullet points";
  engine::logErrorOnce(kLog, message, message);
  return {};
}

#include "game/collision/collision_file.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/base/log.h"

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

// Walks `steps` from the file's root array and says, in `where`, how far it
// got ("entry 1 "normalAttack"[2]"); null with `fault` set when a step fails.
const Value* walk(const Value& root, std::initializer_list<Step> steps, std::string& where,
                  std::string& fault) {
  const Value* value = &root;
  for (const Step& step : steps) {
    if (step.member) {
      if (!value->IsObject()) {
        fault = "is not an object";
        return nullptr;
      }
      const auto found = value->FindMember(step.member);
      // "entry 1: "normalAttack"[2]."attack"": a space after the entry, dots after that.
      if (!where.empty()) where += where.back() == ':' ? " " : ".";
      where += std::string("\"") + step.member + "\"";
      if (found == value->MemberEnd()) {
        fault = "is missing";
        return nullptr;
      }
      value = &found->value;
    } else {
      if (!value->IsArray()) {
        fault = "is not an array";
        return nullptr;
      }
      const bool first = value == &root;
      if (step.index < 0 || static_cast<unsigned>(step.index) >= value->Size()) {
        fault = (first ? "entry " : "[") + std::to_string(step.index) + (first ? "" : "]") +
                " is out of range (the list has " + std::to_string(value->Size()) + ")";
        return nullptr;
      }
      where += first ? "entry " + std::to_string(step.index) + ":"
                     : "[" + std::to_string(step.index) + "]";
      value = &(*value)[static_cast<rapidjson::SizeType>(step.index)];
    }
  }
  return value;
}

// A polygon list: an array of at most 32 objects with integer "x" and "y".
std::optional<PolygonPoints> readPolygonList(const Value& list, std::string& fault) {
  if (!list.IsArray()) {
    fault = "is not an array";
    return std::nullopt;
  }
  if (list.Size() > static_cast<unsigned>(PolygonPoints::kCapacity)) {
    fault = "has " + std::to_string(list.Size()) + " points, more than " +
            std::to_string(PolygonPoints::kCapacity);
    return std::nullopt;
  }
  PolygonPoints result;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value& point = list[i];
    const auto x = point.IsObject() ? point.FindMember("x") : Value::ConstMemberIterator();
    const auto y = point.IsObject() ? point.FindMember("y") : Value::ConstMemberIterator();
    if (!point.IsObject() || x == point.MemberEnd() || y == point.MemberEnd() ||
        !x->value.IsInt() || !y->value.IsInt()) {
      fault = "point " + std::to_string(i) + " lacks an integer \"x\" and \"y\"";
      return std::nullopt;
    }
    result.points[i] =
        engine::Vec2(static_cast<float>(x->value.GetInt()), static_cast<float>(y->value.GetInt()));
  }
  result.found = true;
  return result;
}

}  // namespace

struct CollisionFile::Document {
  rapidjson::Document json;

  // The polygon list at `steps`, or a list not found after one line on stderr.
  PolygonPoints polygon(const std::string& fileName, std::initializer_list<Step> steps) const {
    std::string where, fault;
    const Value* list = walk(json, steps, where, fault);
    if (list) {
      if (std::optional<PolygonPoints> points = readPolygonList(*list, fault)) return *points;
    }
    report(fileName, where, fault);
    return PolygonPoints{};
  }

  static void report(const std::string& fileName, const std::string& where,
                     const std::string& fault) {
    const std::string message =
        fileName + ": " + (where.empty() ? fault : where + " " + fault) + "; no polygon";
    engine::logErrorOnce(message, message);
  }
};

CollisionFile::CollisionFile(std::unique_ptr<Document> document, std::string name)
    : document_(std::move(document)), name_(std::move(name)) {}

CollisionFile::~CollisionFile() = default;

engine::Result<std::shared_ptr<const CollisionFile>> CollisionFile::parse(std::string_view text,
                                                                          std::string name) {
  auto fail = [&](const std::string& fault) -> engine::Error {
    std::string message = name + ": collision data: " + fault;
    engine::logErrorOnce(message, message);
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
  return document_->polygon(name_, {element(entry), member("attackedArea")});
}

PolygonPoints CollisionFile::skillAttack(int entry) const {
  return document_->polygon(name_, {element(entry), member("skillAttack")});
}

PolygonPoints CollisionFile::normalAttack(int entry, int step, int facing) const {
  return document_->polygon(name_, {element(entry), member("normalAttack"), element(step),
                                    member("attack"), element(facing), member("frame")});
}

PolygonPoints CollisionFile::strike(int entry, int facing) const {
  return document_->polygon(
      name_, {element(entry), member("attackType"), element(facing), member("frame")});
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
      const Value& point = (*list)[i];
      const auto x = point.IsObject() ? point.FindMember("x") : Value::ConstMemberIterator();
      const auto y = point.IsObject() ? point.FindMember("y") : Value::ConstMemberIterator();
      const bool numbers = point.IsObject() && x != point.MemberEnd() && y != point.MemberEnd() &&
                           x->value.IsNumber() && y->value.IsNumber();
      const engine::Vec2 p = numbers ? engine::Vec2(static_cast<float>(x->value.GetDouble()),
                                                    static_cast<float>(y->value.GetDouble()))
                                     : engine::Vec2();
      if (!numbers || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        fault = "point " + std::to_string(i) + " lacks a finite \"x\" and \"y\"";
        break;
      }
      points.push_back(p);
    }
  }
  if (fault.empty()) return points;
  const std::string message =
      name_ + ": " + (where.empty() ? fault : where + " " + fault) + "; no bullet points";
  engine::logErrorOnce(message, message);
  return {};
}

/*
 * Reads actor descriptions from JSON into FigureSpec values and looks them up by name. Small
 * helpers fetch one member each and fall back to a default when it is missing or of the wrong
 * type, so only a broken document or an actor without a usable name, kind or size stops the
 * reading. The results own their strings and do not depend on the parsed document.
 */
#include "tools/assetgen/figures.h"

#include <rapidjson/document.h>

#include <iostream>

namespace assetgen {

namespace {

double number(const rapidjson::Value& v, const char* key, double fallback) {
  if (!v.IsObject()) return fallback;
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

std::string text(const rapidjson::Value& v, const char* key, const char* fallback) {
  if (!v.IsObject()) return fallback;
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}

// The fallback applies only when the member is no string; a string in a bad format still goes to
// parseColor.
Rgba color(const rapidjson::Value& v, const char* key, const char* fallback) {
  return parseColor(text(v, key, fallback));
}

ReachSpec reach(const rapidjson::Value& v) {
  ReachSpec r;
  r.style = text(v, "style", "slash");
  r.start = number(v, "start", 0);
  r.reach = number(v, "reach", 100);
  r.farWidth = number(v, "width", 100);
  // Needs farWidth read first: a width of 150 alone gives a near width of 90.
  r.nearWidth = number(v, "nearWidth", r.farWidth * 0.6);
  return r;
}

}  // namespace

bool readFigures(const std::string& json, const std::string& name, std::vector<FigureSpec>& out) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  // The order matters, since RapidJSON's operator[] requires the member to exist.
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("actors") ||
      !doc["actors"].IsArray()) {
    std::cerr << "assetgen: " << name << ": not a figure description (needs an \"actors\" array)\n";
    return false;
  }
  for (const auto& a : doc["actors"].GetArray()) {
    FigureSpec f;
    f.name = text(a, "name", "");
    f.type = text(a, "type", "npc");
    f.kind = static_cast<int>(number(a, "kind", 0));
    f.drawn = !a.HasMember("drawn") || !a["drawn"].IsBool() || a["drawn"].GetBool();
    f.style = text(a, "style", "biped");
    f.height = number(a, "height", 200);
    f.width = number(a, "width", 80);
    // A missing kind reads as 0 and is rejected, while a missing height or width has already taken
    // its default. Actors read before the faulty one stay in `out`.
    if (f.name.empty() || f.kind <= 0 || f.height <= 0 || f.width <= 0) {
      std::cerr << "assetgen: " << name << ": an actor lacks its name, kind or size\n";
      return false;
    }
    const rapidjson::Value empty(rapidjson::kObjectType);
    // RapidJSON values cannot be copied, so this binds a reference to either object. With the
    // empty one, each proportion keeps the default from FigureSpec.
    const auto& b = a.HasMember("build") ? a["build"] : empty;
    f.head = number(b, "head", f.head);
    f.shoulders = number(b, "shoulders", f.shoulders);
    f.hips = number(b, "hips", f.hips);
    f.limb = number(b, "limb", f.limb);
    f.legs = number(b, "legs", f.legs);
    f.arms = number(b, "arms", f.arms);
    f.depth = number(b, "depth", f.depth);
    f.headgear = text(a, "headgear", "none");
    f.back = text(a, "back", "none");
    f.weapon = text(a, "weapon", "none");
    f.weaponLength = number(a, "weaponLength", f.weaponLength);
    const auto& c = a.HasMember("colors") ? a["colors"] : empty;
    f.colors.skin = color(c, "skin", "#e8b890");
    f.colors.hair = color(c, "hair", "#4a3020");
    f.colors.top = color(c, "top", "#3060c0");
    f.colors.bottom = color(c, "bottom", "#303048");
    f.colors.boots = color(c, "boots", "#3a2418");
    f.colors.accent = color(c, "accent", "#e0b030");
    f.colors.outline = color(c, "outline", "#1a1620");
    f.colors.eyes = color(c, "eyes", "#1a1620");
    f.colors.metal = color(c, "metal", "#d8e0ea");
    f.colors.wood = color(c, "wood", "#8a5a30");
    f.colors.glow = color(c, "glow", "#80e0ff");
    if (a.HasMember("attacks") && a["attacks"].IsArray()) {
      // Array order is combo order: attackAnimation takes entry step - 1.
      for (const auto& r : a["attacks"].GetArray()) f.attacks.push_back(reach(r));
    }
    // Without this member the reach stays 0, which the skill animations replace with 250; an empty
    // object gives 100 instead.
    if (a.HasMember("skill")) f.skill = reach(a["skill"]);
    f.strikeSeconds = number(a, "strikeAt", 0.0);
    if (a.HasMember("bulletPoints") && a["bulletPoints"].IsArray()) {
      for (const auto& p : a["bulletPoints"].GetArray()) {
        f.bulletPoints.emplace_back(number(p, "x", 0), number(p, "y", 0));
      }
    }
    out.push_back(std::move(f));
  }
  return true;
}

// Returns the first match, as a pointer into `figures` that is valid only while the vector keeps
// its elements in place.
const FigureSpec* findFigure(const std::vector<FigureSpec>& figures, const std::string& name) {
  for (const auto& f : figures) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace assetgen

/*
 * Turns a JSON description of atlases into plans, then a plan into trimmed frames. readAtlasPlans
 * checks only the shape of the data; whether a figure or painter exists comes out in
 * renderAtlasFrames, which tries a name on one painter after another, so the order of those tests
 * decides who draws it. Both append to the caller's vector and stop at the first fault, leaving
 * there what was already added.
 */
#include "tools/assetgen/atlas_plan.h"

#include <rapidjson/document.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "game/shell/asset_manifest.h"
#include "tools/assetgen/actor_frames.h"
#include "tools/assetgen/cover_art.h"
#include "tools/assetgen/effects_art.h"
#include "tools/assetgen/ui_art.h"

namespace assetgen {

namespace {

// A missing key counts as an empty list. Entries keep the document's order, and out may already
// hold some of them when a later one fails.
bool readCounts(const rapidjson::Value& v, const char* key,
                std::vector<std::pair<std::string, int>>& out) {
  if (!v.HasMember(key)) return true;
  const auto& m = v[key];
  if (!m.IsObject()) return false;
  for (const auto& entry : m.GetObject()) {
    // A count written as 2.0 or as a string is refused, just as 0 is.
    if (!entry.value.IsInt() || entry.value.GetInt() <= 0) return false;
    out.emplace_back(entry.name.GetString(), entry.value.GetInt());
  }
  return true;
}

}  // namespace

bool readAtlasPlans(const std::string& json, const std::string& name, std::vector<AtlasPlan>& out) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("atlases") ||
      !doc["atlases"].IsArray()) {
    std::cerr << "assetgen: " << name
              << ": not an atlas description (needs an \"atlases\" array)\n";
    return false;
  }
  for (const auto& a : doc["atlases"].GetArray()) {
    AtlasPlan plan;
    // The order of the tests matters: rapidjson asserts on reading a member that is absent.
    if (!a.IsObject() || !a.HasMember("name") || !a["name"].IsString()) {
      std::cerr << "assetgen: " << name << ": an atlas lacks its name\n";
      return false;
    }
    plan.name = a["name"].GetString();
    if (a.HasMember("actor") && a["actor"].IsString()) plan.actor = a["actor"].GetString();
    if (!readCounts(a, "facing", plan.facing) || !readCounts(a, "animations", plan.animations)) {
      std::cerr << "assetgen: " << name << ": " << plan.name
                << ": frame counts must be positive integers\n";
      return false;
    }
    if (a.HasMember("frames") && a["frames"].IsArray()) {
      for (const auto& f : a["frames"].GetArray()) {
        // Entries that are not strings are dropped without an error, as is an actor that is not a
        // string.
        if (f.IsString()) plan.frames.emplace_back(f.GetString());
      }
    }
    out.push_back(std::move(plan));
  }
  return true;
}

namespace {

// "map_thumbN.png": the field with the foes map N loads (its "npc/npcK"
// atlases, the kind-16 creature aside), each in its first walking frame.
std::optional<engine::Image> mapThumb(const std::string& name,
                                      const std::vector<FigureSpec>& figures) {
  const std::string prefix = "map_thumb";
  // "map_thumb3.png" is the 9 characters of the prefix plus 5, and gives map 3; a two-digit number
  // makes the name too long.
  if (name.size() != prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  const int map = name[prefix.size()] - '0';
  std::vector<engine::Image> foes;
  for (std::string_view atlas : assetManifest::mapAtlases(map)) {
    if (atlas.substr(0, 7) != "npc/npc" || atlas == "npc/npc16") continue;
    const FigureSpec* foe = findFigure(figures, std::string(atlas.substr(4)));
    if (!foe) continue;
    auto walk = renderActorAnimation(*foe, "pao", 4, 1);
    if (!walk.empty()) foes.push_back(std::move(walk.front().pixels));
  }
  // No foe drawn means no picture, and the caller goes on to its other painters.
  if (foes.empty()) return std::nullopt;
  return paintMapThumb(foes);
}

}  // namespace

bool renderAtlasFrames(const AtlasPlan& plan, const std::vector<FigureSpec>& figures,
                       std::vector<TrimmedFrame>& frames, std::string& error) {
  const FigureSpec* actor = plan.actor.empty() ? nullptr : findFigure(figures, plan.actor);
  if (!plan.actor.empty() && !actor) {
    error = "no figure \"" + plan.actor + "\"";
    return false;
  }
  for (const auto& [action, count] : plan.facing) {
    if (!actor) {
      error = "facing animations need an actor";
      return false;
    }
    // An action with 8 frames adds 5 * 8 = 40 here, all those of facing 1 first.
    for (int v = 1; v <= 5; ++v) {
      auto drawn = renderActorAnimation(*actor, action, v, count);
      if (drawn.empty()) {
        error = "cannot draw \"" + action + "\" for " + actor->name;
        return false;
      }
      for (auto& f : drawn) frames.push_back(std::move(f));
    }
  }
  for (const auto& [name, count] : plan.animations) {
    // Effects are tried first, so an effect's name wins over a figure's action of the same name.
    // The loop below needs at least count pictures back.
    auto effect = paintEffectAnimation(name, count);
    if (!effect.empty()) {
      for (int i = 0; i < count; ++i) {
        frames.push_back(trimFrame(name + "_" + std::to_string(i + 1) + ".png",
                                   effect[static_cast<std::size_t>(i)]));
      }
      continue;
    }
    // "hero1_ji1": an actor's own animation without facings.
    const auto underscore = name.find('_');
    // "hero1_ji1" splits at its first underscore into figure hero1 and action ji1; without an
    // underscore there is no owner, so the substr below is not reached.
    const FigureSpec* owner =
        underscore == std::string::npos ? nullptr : findFigure(figures, name.substr(0, underscore));
    std::vector<TrimmedFrame> drawn;
    if (owner) drawn = renderActorAnimation(*owner, name.substr(underscore + 1), 0, count);
    if (drawn.empty()) {
      error = "no painter for the animation \"" + name + "\"";
      return false;
    }
    for (auto& f : drawn) frames.push_back(std::move(f));
  }
  for (const auto& name : plan.frames) {
    if (name == "fengmian.png") {
      frames.push_back(trimFrame(name, paintCover(figures)));
      continue;
    }
    if (auto thumb = mapThumb(name, figures)) {
      frames.push_back(trimFrame(name, *thumb));
      continue;
    }
    const std::string portraitSuffix = "_touxiang.png";
    if (name.size() > portraitSuffix.size() &&
        name.compare(name.size() - portraitSuffix.size(), portraitSuffix.size(), portraitSuffix) ==
            0) {
      // A portrait name with no known figure before the suffix falls through to the painters
      // below.
      const FigureSpec* hero =
          findFigure(figures, name.substr(0, name.size() - portraitSuffix.size()));
      if (hero) {
        // renderPortrait returns a frame that is already trimmed, unlike the pictures around it.
        frames.push_back(renderPortrait(*hero, 96));
        continue;
      }
    }
    if (auto ui = paintUiFrame(name)) {
      frames.push_back(trimFrame(name, *ui));
      continue;
    }
    if (auto effect = paintEffectFrame(name)) {
      frames.push_back(trimFrame(name, *effect));
      continue;
    }
    error = "no painter for the frame \"" + name + "\"";
    return false;
  }
  return true;
}

}  // namespace assetgen

#pragma once

// What the panel scenarios share: entering a battle, reading the open
// panels, the sounds and host calls since a mark, and pressing a button
// with a touch that is not a clean tap.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "game/battle/hello_world.h"
#include "tests/scenarios/scenario.h"

namespace panel_scenario {

// Plays from the title into the battle.
inline void enterBattle(Scenario& game) {
  game.run({"tap Button_2", "wait-for-scene battle 10"});
}

// The tags of the battle's open panels, bottom to top.
inline std::vector<int> panels(const rapidjson::Document& state) {
  std::vector<int> tags;
  for (const rapidjson::Value& tag : state["battle"]["panels"].GetArray())
    tags.push_back(tag.GetInt());
  return tags;
}

inline bool gamePaused(const rapidjson::Document& state) {
  return state["gamePaused"].GetBool();
}

inline std::int64_t coins(const rapidjson::Document& state) {
  return state["battle"]["player"]["coinsNumber"].GetInt64();
}

inline std::string panelLabel(const rapidjson::Document& state, const char* name) {
  return state["battle"]["panelLabels"][name].GetString();
}

// The sound effects played since the state `before` was taken.
inline std::vector<std::string> effectsSince(const rapidjson::Document& before,
                                             const rapidjson::Document& after) {
  std::vector<std::string> files;
  const auto& sounds = after["sounds"].GetArray();
  for (rapidjson::SizeType i = before["sounds"].Size(); i < sounds.Size(); ++i) {
    if (std::string(sounds[i]["call"].GetString()) == "effect")
      files.emplace_back(sounds[i]["file"].GetString());
  }
  return files;
}

// The host operations called since the state `before` was taken.
inline std::vector<std::string> hostCallsSince(const rapidjson::Document& before,
                                               const rapidjson::Document& after) {
  std::vector<std::string> ops;
  const auto& calls = after["hostCalls"].GetArray();
  for (rapidjson::SizeType i = before["hostCalls"].Size(); i < calls.Size(); ++i)
    ops.emplace_back(calls[i]["op"].GetString());
  return ops;
}

// The runner's `touch` line for touch 0 at the centre of the front-most
// widget `name` (the battle scene's), moved by (dx, dy).
inline std::string touchLine(const char* kind, const char* name, float dx = 0, float dy = 0) {
  const engine::Node* node = runner::findFrontMostByName(runner::runningBattle(), name);
  EXPECT_NE(node, nullptr) << name;
  if (!node) return "wait 0";
  const engine::Vec2 at = runner::worldCentreOf(*node);
  return std::string("touch ") + kind + " 0 " + std::to_string(at.x + dx) + " " +
         std::to_string(at.y + dy);
}

}  // namespace panel_scenario

#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/headless/headless_runner.h"
#include "app/headless/runner_options.h"

// One headless run of the game on the built asset tree, for a test: runs
// script lines (failing the test on a bad one) and reads the state.
class Scenario {
 public:
  explicit Scenario(runner::RunnerOptions options = {}) : runner_(withAssets(std::move(options))) {}

  // Runs each line; a line that does not succeed fails the test.
  void run(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
      const runner::Outcome outcome = runner_.runLine(line);
      ASSERT_TRUE(outcome.ok()) << line << ": " << outcome.message;
    }
  }
  runner::Outcome tryLine(std::string_view line) { return runner_.runLine(line); }
  // Runs `count` frames.
  void frames(std::int64_t count) { runner_.runFrames(count); }

  // The state now, parsed.
  rapidjson::Document state() const {
    rapidjson::Document document;
    document.Parse(runner_.stateJson().c_str());
    EXPECT_FALSE(document.HasParseError());
    return document;
  }

  runner::HeadlessRunner& runner() { return runner_; }

 private:
  static runner::RunnerOptions withAssets(runner::RunnerOptions options) {
    if (options.assetDir.empty()) options.assetDir = GAME_ASSET_DIR;
    return options;
  }

  runner::HeadlessRunner runner_;
};

// Options with store presets, as `--set KEY=VALUE` gives them.
inline runner::RunnerOptions withStore(
    std::initializer_list<std::pair<const char*, engine::SettingsValue>> presets,
    runner::RunnerOptions options = {}) {
  for (const auto& [key, value] : presets) options.presets.push_back({key, value});
  return options;
}

// The members of a JSON array of objects, one string per element: `field`
// of each (for example the "op" of every host call).
inline std::vector<std::string> fieldOfEach(const rapidjson::Value& array, const char* field) {
  std::vector<std::string> values;
  for (const rapidjson::Value& element : array.GetArray())
    values.emplace_back(element[field].GetString());
  return values;
}

/*
 * Turns a run's store file and the store in its JSON dump into the same kind of entries, and those
 * into text, so that a test can compare what was saved with what the game held and show both in
 * the failure message.
 */
#include "tests/programs/program_run.h"

#include <gtest/gtest.h>

#include "engine/platform/settings_store.h"

namespace programs {

std::optional<rapidjson::Document> readJson(const std::string& file) {
  const std::string text = readFile(file);
  rapidjson::Document document;
  document.Parse(text.c_str());
  if (text.empty() || document.HasParseError() || !document.IsObject()) {
    // The failure is not fatal, so the caller still has to test the result before using it.
    ADD_FAILURE() << file << " is not a JSON object: " << text.substr(0, 200);
    return std::nullopt;
  }
  return document;
}

engine::SettingsEntries storeEntries(const std::string& file) {
  // Opened by a program of its own: the lock of the run is gone by now.
  const engine::SettingsStore store(file);
  return store.entries();
}

engine::SettingsEntries dumpedStore(const rapidjson::Value& dump) {
  engine::SettingsEntries entries;
  if (!dump.HasMember("store")) return entries;
  // Values that are neither bool nor a 32-bit int are left out of the result.
  for (const auto& member : dump["store"].GetObject()) {
    const std::string key = member.name.GetString();
    if (member.value.IsBool()) {
      entries.emplace(key, member.value.GetBool());
    } else if (member.value.IsInt()) {
      entries.emplace(key, static_cast<std::int32_t>(member.value.GetInt()));
    }
  }
  return entries;
}

// Entries a = 777 and b = true give {a=777, b=true}; no entries give {}.
std::string describe(const engine::SettingsEntries& entries) {
  std::string text;
  for (const auto& [key, value] : entries) {
    if (!text.empty()) text += ", ";
    text += key + "=";
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      text += std::to_string(*number);
    } else {
      text += std::get<bool>(value) ? "true" : "false";
    }
  }
  return "{" + text + "}";
}

}  // namespace programs

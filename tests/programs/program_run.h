#pragma once

// What the programs' tests share: a run's folder, and the checks every end
// must pass.

#include <rapidjson/document.h>

#include <optional>
#include <string>

#include "engine/platform/settings_format.h"
#include "tests/programs/child_process.h"
#include "tests/support/temp_folder.h"

namespace programs {

/// A run's files, all in a folder of its own.
struct RunFiles {
  TempFolder folder;
  std::string store = folder.file("data/settings.store");
  std::string dump = folder.file("end.json");
  std::string replay = folder.file("run.replay");
};

/// The JSON in `file`, or nullopt (with a failure added) when it does not parse.
std::optional<rapidjson::Document> readJson(const std::string& file);

/// The entries of the store file, read as the game reads them (empty when
/// there is no file).
engine::SettingsEntries storeEntries(const std::string& file);

/// The dump's "store" member as entries.
engine::SettingsEntries dumpedStore(const rapidjson::Value& dump);

/// "key=value, ..." for a failure message.
std::string describe(const engine::SettingsEntries& entries);

}  // namespace programs

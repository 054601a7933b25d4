#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/settings_store.h"
#include "tests/support/temp_folder.h"

// Points the shared settings store at a new, empty file for the test's
// lifetime; `fresh()` switches to another empty file.
class TempStore {
 public:
  TempStore() { fresh(); }
  ~TempStore() { engine::SettingsStore::resetSharedInstance(); }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  void fresh() {
    path_ = folder_.file("settings-" + std::to_string(++count_) + ".store");
    engine::SettingsStore::setSharedPath(path_);
  }
  engine::SettingsStore& store() const { return engine::SettingsStore::getInstance(); }
  const std::string& path() const { return path_; }

 private:
  TempFolder folder_;
  std::string path_;
  int count_ = 0;
};

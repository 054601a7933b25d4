#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/settings_store.h"

// A fresh folder under the system's temporary folder, removed with
// everything in it when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shell-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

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

// The store at the edges of a program's life: its folder deleted while it
// runs (the one-writer lock must still hold), the program's end (the shared
// store's writer ends after the statics it reaches), and a store kept in
// memory only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/settings_store.h"
#include "engine/platform/settings_writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

class StoreFolderDeleted : public ::testing::Test {
 protected:
  // What the file holds, read by a store of its own (which never writes).
  std::int32_t coinsOnDisk() {
    SettingsStore::resetSharedInstance();
    const SettingsStore reader(path);
    return reader.getIntegerForKey("coinsNumber", -1);
  }

  TempFolder folder;
  std::string path = folder.file("game/settings.store");
};

TEST_F(StoreFolderDeleted, TheNextFlushLocksAgainAndASecondCopyNeverWrites) {
  SettingsStore first(path);
  first.setIntegerForKey("coinsNumber", 1);
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(first.waitForWrites());

  // Gone with its folder: even a flush with nothing new puts it back, locked.
  fs::remove_all(folder.file("game"));
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(first.waitForWrites());
  EXPECT_TRUE(fs::exists(path + ".lock"));
  EXPECT_EQ(coinsOnDisk(), 1);

  // A second copy started now finds the store taken, and says so once.
  testing::internal::CaptureStderr();
  SettingsStore second(path);
  second.setIntegerForKey("coinsNumber", 3);
  EXPECT_FALSE(second.flush());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  first.setIntegerForKey("coinsNumber", 4);
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(first.waitForWrites());
  EXPECT_EQ(coinsOnDisk(), 4);
}

TEST_F(StoreFolderDeleted, ACopyThatLockedItFirstKeepsItAndTheFirstRefusesInOneLine) {
  SettingsStore first(path);
  first.setIntegerForKey("coinsNumber", 1);
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(first.waitForWrites());

  fs::remove_all(folder.file("game"));
  // Opened with no folder there: it locks at its first flush.
  SettingsStore second(path);
  second.setIntegerForKey("coinsNumber", 3);
  ASSERT_TRUE(second.flush());
  ASSERT_TRUE(second.waitForWrites());

  testing::internal::CaptureStderr();
  first.setIntegerForKey("coinsNumber", 2);
  const engine::Status refused = first.flush();
  (void)first.waitForWrites();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(refused);
  EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(coinsOnDisk(), 3);
}

TEST(SettingsWriterGuard, AWriteItRefusesLeavesTheFileAsItIs) {
  TempFolder folder;
  const std::string path = folder.file("settings.store");
  std::atomic<bool> allowed = false;
  engine::SettingsWriter writer(path, {}, [&allowed]() -> engine::Status {
    if (allowed) return engine::Done{};
    return engine::Error{"its lock file is gone"};
  });
  writer.write("refused");
  const engine::Status refused = writer.wait();
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("lock file is gone"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
  allowed = true;
  writer.write("written");
  EXPECT_TRUE(writer.wait());
  EXPECT_EQ(readFile(path), "written");
}

TEST(SharedStoreEnd, ClosingFlushesWaitsAndLetsGoOfTheLock) {
  TempFolder folder;
  const std::string path = folder.file("settings.store");
  SettingsStore::setSharedPath(path);
  SettingsStore::getInstance().setIntegerForKey("mapNumber", 2);  // not flushed
  ASSERT_TRUE(SettingsStore::closeSharedInstance());
  // Another store may write it now: the lock went with the shared one.
  SettingsStore after(path);
  EXPECT_EQ(after.getIntegerForKey("mapNumber"), 2);
  after.setIntegerForKey("mapNumber", 3);
  EXPECT_TRUE(after.flush());
  EXPECT_TRUE(after.waitForWrites());
  SettingsStore::resetSharedInstance();
}

// A program that returns from main with the shared store's writer thread
// alive: its end runs from the static's destructor, after main.
[[noreturn]] void exitWithAWriterAlive(const std::string& path) {
  SettingsStore::setSharedPath(path);
  SettingsStore& store = SettingsStore::getInstance();
  store.setIntegerForKey("coinsNumber", 77);
  (void)store.flush();
  std::exit(0);
}

TEST(SharedStoreEnd, AProgramEndingWithItsWriterAliveExitsCleanlyWithTheWriteDone) {
  // A child program of its own (not a fork), so that its statics are made
  // in this order: the shared store first, the writers' registry after it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this body again: it must find the parent's folder.
  constexpr const char* kFolder = "GAME_TEST_STORE_END_FOLDER";
  std::optional<TempFolder> made;
  if (std::getenv(kFolder) == nullptr) {
    made.emplace();
    ::setenv(kFolder, made->path().c_str(), 1);
  }
  const std::string path = std::string(std::getenv(kFolder)) + "/settings.store";
  EXPECT_EXIT(exitWithAWriterAlive(path), testing::ExitedWithCode(0), "");
  ::unsetenv(kFolder);
  const SettingsStore reader(path);
  EXPECT_EQ(reader.getIntegerForKey("coinsNumber"), 77);
}

TEST(InMemoryStore, KeepsWhatIsSetAndWritesNoFile) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  SettingsStore::setSharedInMemory();
  SettingsStore& store = SettingsStore::getInstance();
  EXPECT_TRUE(store.inMemory());
  store.setIntegerForKey("coinsNumber", 9);
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.hasUnflushedChanges());
  EXPECT_TRUE(SettingsStore::waitForSharedWrites());
  EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("coinsNumber"), 9);
  EXPECT_TRUE(fs::is_empty(folder.path()));
  SettingsStore::resetSharedInstance();
  fs::current_path(before);
}

}  // namespace

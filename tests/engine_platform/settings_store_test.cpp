#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/settings_format.h"
#include "tests/engine_platform/settings_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The files in `folder` besides the store's lock file, which stays for good.
std::ptrdiff_t filesBesideTheLock(const fs::path& folder) {
  return std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                       [](const auto& entry) { return entry.path().extension() != ".lock"; });
}

// Runs in a child process (a death test) so that the limit does not reach the
// test program: a file-size limit fails the write as a full disk would, and
// unlike file permissions it holds for root too. The limit also stops the
// child's stderr (a file), so the verdict is the exit code: 0 when the flush
// failed with an error naming the store and the fault.
[[noreturn]] void flushUnderAFileSizeLimit(const std::string& path) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{64, 64};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  SettingsStore store(path);
  for (int i = 0; i < 100; ++i) store.setIntegerForKey("grade" + std::to_string(i), i);
  // The write itself happens on the writer thread: its failure comes with
  // the wait, and the changes stay for the next flush.
  if (!store.flush()) std::_Exit(4);
  const auto written = store.waitForWrites();
  if (written) std::_Exit(1);
  if (written.error().find(store.path() + ": flush failed") == std::string::npos) std::_Exit(2);
  if (written.error().find("File too large") == std::string::npos) std::_Exit(3);
  if (!store.hasUnflushedChanges()) std::_Exit(5);
  // The next flush hands the content over again, and it fails again.
  if (!store.flush()) std::_Exit(6);
  std::_Exit(store.waitForWrites() ? 7 : 0);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder.file("app/settings.store");
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesAFlushAndReopen) {
  {
    SettingsStore store(path);
    store.setIntegerForKey("min", std::numeric_limits<std::int32_t>::min());
    store.setIntegerForKey("max", std::numeric_limits<std::int32_t>::max());
    store.setIntegerForKey("zero", 0);
    store.setIntegerForKey("currentBlood", -100);
    store.setBoolForKey("yes", true);
    store.setBoolForKey("no", false);
    auto flushed = store.flush();
    ASSERT_TRUE(flushed) << flushed.error();
    EXPECT_FALSE(store.hasUnflushedChanges());
  }
  SettingsStore reopened(path);
  EXPECT_EQ(reopened.getIntegerForKey("min", 5), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(reopened.getIntegerForKey("max", 5), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(reopened.getIntegerForKey("zero", 5), 0);
  EXPECT_EQ(reopened.getIntegerForKey("currentBlood", 1000), -100);
  EXPECT_TRUE(reopened.getBoolForKey("yes", false));
  EXPECT_FALSE(reopened.getBoolForKey("no", true));
  EXPECT_EQ(reopened.entries().size(), 6u);
}

TEST_F(SettingsStoreTest, AbsentKeysAndTheOtherTypeGiveTheDefault) {
  SettingsStore store(path);
  store.setIntegerForKey("number", 3);
  store.setBoolForKey("flag", true);

  EXPECT_EQ(store.getIntegerForKey("absent"), 0);
  EXPECT_EQ(store.getIntegerForKey("absent", 500), 500);
  EXPECT_FALSE(store.getBoolForKey("absent"));
  EXPECT_TRUE(store.getBoolForKey("absent", true));
  // A boolean is not read as 1, an integer not as true.
  EXPECT_EQ(store.getIntegerForKey("flag", 42), 42);
  EXPECT_FALSE(store.getBoolForKey("number", false));
  EXPECT_TRUE(store.getBoolForKey("number", true));
  EXPECT_EQ(store.getIntegerForKey("", 9), 9);

  // Setting the other type replaces the entry.
  store.setBoolForKey("number", false);
  EXPECT_EQ(store.getIntegerForKey("number", 7), 7);
  EXPECT_FALSE(store.getBoolForKey("number", true));
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreAndFlushCreatesItsFolders) {
  const std::string deep = folder.file("a/b/c/settings.store");
  testing::internal::CaptureStderr();
  SettingsStore store(deep);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.entries().empty());

  // Nothing changed: nothing to write, no file appears.
  ASSERT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(deep));

  store.setIntegerForKey("mapNumber", 2);
  auto flushed = store.flush();
  ASSERT_TRUE(flushed) << flushed.error();
  EXPECT_EQ(SettingsStore(deep).getIntegerForKey("mapNumber"), 2);
  // Only the store itself is left in its folder: no temporary file.
  EXPECT_EQ(filesBesideTheLock(fs::path(deep).parent_path()), 1);
}

TEST_F(SettingsStoreTest, OpeningRemovesTemporaryFilesOfKilledFlushes) {
  writeFile(path + ".tmp.a1B2c3", "half a flush");
  writeFile(path + ".tmp.notmine", "");
  writeFile(path + ".damaged.1", "");
  writeFile(folder.file("app/other.store.tmp.a1B2c3"), "");
  SettingsStore store(path);
  EXPECT_FALSE(fs::exists(path + ".tmp.a1B2c3"));
  EXPECT_TRUE(fs::exists(path + ".tmp.notmine"));
  EXPECT_TRUE(fs::exists(path + ".damaged.1"));
  EXPECT_TRUE(fs::exists(folder.file("app/other.store.tmp.a1B2c3")));
}

TEST_F(SettingsStoreTest, SettingTheSameValueIsNotAChange) {
  SettingsStore store(path);
  store.setIntegerForKey("heroID", 1);
  ASSERT_TRUE(store.flush());
  store.setIntegerForKey("heroID", 1);
  EXPECT_FALSE(store.hasUnflushedChanges());
  store.setBoolForKey("heroID", true);
  EXPECT_TRUE(store.hasUnflushedChanges());
}

TEST_F(SettingsStoreTest, RefusesBadKeysAndNewKeysBeyondTheCap) {
  SettingsStore store(path);
  testing::internal::CaptureStderr();
  store.setIntegerForKey("", 1);
  store.setIntegerForKey(std::string(129, 'k'), 1);
  store.setBoolForKey("tab\there", true);
  const std::string refusals = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lineCount(refusals), 3u) << refusals;
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.hasUnflushedChanges());

  for (std::size_t i = 0; i < engine::kMaxSettingsEntries; ++i) {
    store.setIntegerForKey("k" + std::to_string(i), 1);
  }
  testing::internal::CaptureStderr();
  store.setIntegerForKey("one too many", 1);
  store.setIntegerForKey("k0", 2);  // an existing key may still change
  EXPECT_NE(testing::internal::GetCapturedStderr().find("4096"), std::string::npos);
  EXPECT_EQ(store.entries().size(), engine::kMaxSettingsEntries);
  EXPECT_EQ(store.getIntegerForKey("k0"), 2);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(SettingsStore(path).entries().size(), engine::kMaxSettingsEntries);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
};

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsFromDefaults) {
  SettingsStore healthy(folder.file("healthy"));
  healthy.setIntegerForKey("currentBlood", 10);
  healthy.setBoolForKey("areHeroUnlock2", true);
  ASSERT_TRUE(healthy.flush());
  const std::string good = readFile(folder.file("healthy"));

  const DamagedCase cases[] = {
      {"garbage",
       "\x7f"
       "ELF\x02\x01\x01 not a store at all"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"bad checksum",
       good.substr(0, good.size() - 2) + (good[good.size() - 2] == '0' ? "1\n" : "0\n")},
      {"huge", std::string(engine::kMaxSettingsFileBytes + 10, '\n')},
      {"empty", ""},
      {"bad entry", sealedStore("settings-store 1\ni 1000 currentBlood\nz 1 mapNumber\n")},
      {"wrong type under a known key", sealedStore("settings-store 1\nb 1000 currentBlood\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.file(std::string(c.name) + "/settings.store");
    writeFile(file, c.bytes);
    // An earlier damaged copy must never be overwritten.
    writeFile(file + ".damaged.1", "an earlier copy");

    {
      testing::internal::CaptureStderr();
      SettingsStore store(file);
      const std::string message = testing::internal::GetCapturedStderr();
      EXPECT_EQ(lineCount(message), 1u) << message;
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find("damaged"), std::string::npos) << message;

      EXPECT_TRUE(store.entries().empty());
      EXPECT_EQ(store.getIntegerForKey("currentBlood", 1000), 1000);
      EXPECT_FALSE(store.getBoolForKey("areHeroUnlock2", false));
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(readFile(file + ".damaged.1"), "an earlier copy");
      EXPECT_EQ(readFile(file + ".damaged.2"), c.bytes);

      // The store goes on normally, and the copies stay as they are.
      store.setIntegerForKey("currentBlood", 990);
      ASSERT_TRUE(store.flush());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsStore(file).getIntegerForKey("currentBlood"), 990);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readFile(file + ".damaged.2"), c.bytes);
  }
}

TEST_F(SettingsStoreTest, DamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
  writeFile(path, "damaged");
  for (int n = 1; n <= 1000; ++n) writeFile(path + ".damaged." + std::to_string(n), "");

  testing::internal::CaptureStderr();
  SettingsStore store(path);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be set aside"),
            std::string::npos);
  store.setIntegerForKey("coinsNumber", 500);
  testing::internal::CaptureStderr();
  auto flushed = store.flush();
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(flushed);
  EXPECT_NE(flushed.error().find(path), std::string::npos) << flushed.error();
  EXPECT_EQ(readFile(path), "damaged");
}

TEST_F(SettingsStoreTest, FlushIntoAFolderThatIsAFileFails) {
  writeFile(folder.file("plain"), "a regular file where the folder should be");
  const std::string inside = folder.file("plain/settings.store");
  SettingsStore store(inside);
  store.setIntegerForKey("heroID", 2);

  testing::internal::CaptureStderr();
  auto flushed = store.flush();
  auto again = store.flush();
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(flushed);
  EXPECT_NE(flushed.error().find(inside), std::string::npos) << flushed.error();
  EXPECT_FALSE(again);
  EXPECT_EQ(lineCount(logged), 1u) << logged;  // once per path, not once per attempt
  // The change is still held, for a later flush that can succeed.
  EXPECT_TRUE(store.hasUnflushedChanges());
  EXPECT_EQ(store.getIntegerForKey("heroID"), 2);
}

// The browser copies the file out to its lasting storage from the observer:
// it must hear of each write, only of writes, and find the new content there,
// whether the writer thread writes (the default) or flush() itself does (the
// browser, which has no threads).
TEST_F(SettingsStoreTest, TheFlushObserverHearsOfEachWriteWithTheFileInPlace) {
  for (const bool onFlushingThread : {false, true}) {
    SCOPED_TRACE(onFlushingThread ? "written by flush" : "written by the writer thread");
    const std::string file = folder.file(std::string(onFlushingThread ? "a" : "b") + ".store");
    SettingsStore::setWritesOnFlushingThread(onFlushingThread);
    std::vector<std::string> told;
    std::vector<std::int32_t> onDisk;
    SettingsStore::setFlushObserver([&](const std::string& written) {
      told.push_back(written);
      const auto parsed = engine::parseSettingsStore(readFile(written));
      onDisk.push_back(parsed && parsed->count("coinsNumber") != 0
                           ? std::get<std::int32_t>(parsed->at("coinsNumber"))
                           : -1);
    });
    {
      SettingsStore store(file);
      store.setIntegerForKey("coinsNumber", 250);
      ASSERT_TRUE(store.flush());
      ASSERT_TRUE(store.flush());  // nothing changed: nothing written
      ASSERT_TRUE(store.waitForWrites());

      SettingsStore failing(folder.file("plain/settings.store"));
      writeFile(folder.file("plain"), "a regular file where the folder should be");
      failing.setIntegerForKey("coinsNumber", 9);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(failing.flush());
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(told, std::vector<std::string>{file});
      EXPECT_EQ(onDisk, std::vector<std::int32_t>{250});
    }
    SettingsStore::setFlushObserver(nullptr);
    SettingsStore::setWritesOnFlushingThread(false);
  }
}

TEST_F(SettingsStoreTest, FlushOnAFullDiskKeepsTheOldFile) {
  {
    SettingsStore store(path);
    store.setIntegerForKey("coinsNumber", 500);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = readFile(path);

  // A store's writer thread does not survive a fork: the child opens its own.
  EXPECT_EXIT(flushUnderAFileSizeLimit(path), ::testing::ExitedWithCode(0), "");

  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(filesBesideTheLock(fs::path(path).parent_path()), 1)
      << "the temporary file was left behind";
}

// Sets an environment variable for the scope of a test and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsStorePath, FollowsTheXdgRules) {
  struct Case {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/brawl/settings.store"},
      {"/data/", "/home/u", "/data/brawl/settings.store"},
      {nullptr, "/home/u", "/home/u/.local/share/brawl/settings.store"},
      {"", "/home/u/", "/home/u/.local/share/brawl/settings.store"},
      {"relative/data", "/home/u", "/home/u/.local/share/brawl/settings.store"},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SettingsStore::defaultPath("brawl"), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << c.home;
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_TRUE(SettingsStore::defaultPath("brawl").ends_with("/.local/share/brawl/settings.store"));
}

TEST_F(SettingsStoreTest, SharedInstanceOpensTheSharedPath) {
  SettingsStore::setSharedPath(path);
  SettingsStore& shared = SettingsStore::getInstance();
  EXPECT_EQ(&shared, &SettingsStore::getInstance());
  EXPECT_EQ(shared.path(), path);
  shared.setIntegerForKey("mapNumber", 3);
  ASSERT_TRUE(shared.flush());

  // A new path reopens: the new store starts from that file.
  const std::string other = folder.file("other/settings.store");
  SettingsStore::setSharedPath(other);
  EXPECT_EQ(SettingsStore::getInstance().path(), other);
  EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("mapNumber", 1), 1);
  SettingsStore::setSharedPath(path);
  EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("mapNumber", 1), 3);

  // Without a path the program's name picks the file under the data folder.
  ScopedEnv xdg("XDG_DATA_HOME", folder.path().c_str());
  SettingsStore::resetSharedInstance();
  EXPECT_EQ(SettingsStore::getInstance().path(),
            folder.file(std::string(program_invocation_short_name) + "/settings.store"));
  SettingsStore::resetSharedInstance();
}

}  // namespace

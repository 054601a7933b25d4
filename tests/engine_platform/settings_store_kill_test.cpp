#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/settings_format.h"
#include "engine/platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;

engine::SettingsEntries entriesAll(std::int32_t value) {
  engine::SettingsEntries entries;
  for (int i = 0; i < kKeys; ++i) entries.emplace("key" + std::to_string(i), value);
  return entries;
}

// Flushes the two contents in turn, as fast as it can, until killed; writes
// one byte to `progress` after each flush that completed.
[[noreturn]] void flushForever(const std::string& path, int progress) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  engine::SettingsStore store(path);
  for (long round = 0; round < 10'000'000; ++round) {
    const std::int32_t value = round % 2 == 0 ? 2 : 1;
    for (int i = 0; i < kKeys; ++i) store.setIntegerForKey("key" + std::to_string(i), value);
    if (!store.flush()) std::_Exit(3);
    const char done = 1;
    if (::write(progress, &done, 1) != 1) std::_Exit(4);
  }
  std::_Exit(0);
}

// Blocks until the child has reported `count` completed flushes.
bool waitForFlushes(int progress, int count) {
  for (int seen = 0; seen < count;) {
    char done = 0;
    const ssize_t got = ::read(progress, &done, 1);
    if (got == 1) ++seen;
    if (got == 0) return false;  // the child is gone
  }
  return true;
}

// A kill can land anywhere in a flush: writing the temporary file, syncing,
// renaming. Whatever the moment, the store file must be one whole content.
TEST(SettingsStoreKill, AKilledFlushLeavesTheOldOrTheNewContentWhole) {
  TempFolder folder;
  const std::string path = folder.file("settings.store");
  const auto ones = entriesAll(1);
  const auto twos = entriesAll(2);
  {
    engine::SettingsStore first(path);
    for (const auto& [key, value] : ones)
      first.setIntegerForKey(key, std::get<std::int32_t>(value));
    ASSERT_TRUE(first.flush());
  }

  // The kill lands after a random number of whole flushes (so the file does
  // change, however slow the machine) plus a random moment of the next one.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> flushesFirst(0, 2);
  std::uniform_int_distribution<int> delayMicroseconds(0, 1500);
  int seenOnes = 0;
  int seenTwos = 0;
  constexpr int kKills = 250;
  for (int kill = 0; kill < kKills; ++kill) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      flushForever(path, progress[1]);
    }
    ::close(progress[1]);
    const bool running = waitForFlushes(progress[0], flushesFirst(random));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    ::close(progress[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Killed, not finished on its own (which would mean a failed flush).
    ASSERT_TRUE(running && WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    auto parsed = engine::parseSettingsStore(readFile(path));
    ASSERT_TRUE(parsed) << "after kill " << kill << ": " << parsed.error();
    if (*parsed == ones) {
      ++seenOnes;
    } else if (*parsed == twos) {
      ++seenTwos;
    } else {
      FAIL() << "after kill " << kill << ": a mix of the two contents";
    }
  }
  // Both contents seen: the kills did land while flushes were going on.
  EXPECT_GT(seenOnes, 0);
  EXPECT_GT(seenTwos, 0);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
  }
}

}  // namespace

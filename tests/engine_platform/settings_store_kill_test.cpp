#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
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

// What the child reports on its pipe, 5 bytes at a time (a pipe write that
// small is never split): 'F' and a round handed to flush, or 'W' and a round
// known written.
void report(int pipe, char what, std::int32_t round) {
  char bytes[5] = {what};
  std::memcpy(bytes + 1, &round, sizeof round);
  if (::write(pipe, bytes, sizeof bytes) != sizeof bytes) std::_Exit(4);
}

// Flushes round after round (every key holds the round's number) as fast as
// it can until killed. Every third round it also waits for the writer, so
// the kill lands sometimes on a flush the main thread has long left, and
// sometimes while the main thread waits.
[[noreturn]] void flushForever(const std::string& path, int progress) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  engine::SettingsStore store(path);
  // On from the round the last child left in the file.
  const std::int32_t first = store.getIntegerForKey("key0") + 1;
  for (std::int32_t round = first; round < first + 10'000'000; ++round) {
    for (int i = 0; i < kKeys; ++i) store.setIntegerForKey("key" + std::to_string(i), round);
    report(progress, 'F', round);
    if (!store.flush()) std::_Exit(3);
    if (round % 3 == 0) {
      if (!store.waitForWrites()) std::_Exit(3);
      report(progress, 'W', round);
    }
  }
  std::_Exit(0);
}

// Reads reports until `written` rounds are known written (or, with -1, until
// the child is gone); returns false when the child went first.
bool readReports(int progress, int written, std::int32_t& lastFlushed, std::int32_t& lastWritten) {
  for (int seen = 0; written < 0 || seen < written;) {
    char bytes[5];
    std::size_t got = 0;
    while (got < sizeof bytes) {
      const ssize_t n = ::read(progress, bytes + got, sizeof bytes - got);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    std::int32_t round = 0;
    std::memcpy(&round, bytes + 1, sizeof round);
    if (bytes[0] == 'F') lastFlushed = round;
    if (bytes[0] == 'W') {
      lastWritten = round;
      ++seen;
    }
  }
  return true;
}

// A kill can land anywhere in a write: the temporary file, the sync, the
// rename. Whatever the moment, the store file must be one whole content that
// was flushed, and never older than the last write known to have completed.
TEST(SettingsStoreKill, AKilledWriterLeavesAWholeFlushedContentNoOlderThanTheLastWrite) {
  TempFolder folder;
  const std::string path = folder.file("settings.store");
  {
    engine::SettingsStore first(path);
    for (int i = 0; i < kKeys; ++i) first.setIntegerForKey("key" + std::to_string(i), 1);
    ASSERT_TRUE(first.flush());
  }

  // The kill lands after a random number of completed writes (so the file
  // does change, however slow the machine) plus a random moment after.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> writesFirst(0, 2);
  std::uniform_int_distribution<int> delayMicroseconds(0, 1500);
  int killsAfterTheLastKnownWrite = 0;
  constexpr int kKills = 250;
  for (int kill = 0; kill < kKills; ++kill) {
    // The round the file holds is where this child starts from.
    const auto before = engine::parseSettingsStore(readFile(path));
    ASSERT_TRUE(before);
    std::int32_t lastWritten = std::get<std::int32_t>(before->at("key0"));
    std::int32_t lastFlushed = lastWritten;
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      flushForever(path, progress[1]);
    }
    ::close(progress[1]);
    const bool running = readReports(progress[0], writesFirst(random), lastFlushed, lastWritten);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Killed, not finished on its own (which would mean a failed flush).
    ASSERT_TRUE(running && WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // What it said before it died.
    readReports(progress[0], -1, lastFlushed, lastWritten);
    ::close(progress[0]);

    auto parsed = engine::parseSettingsStore(readFile(path));
    ASSERT_TRUE(parsed) << "after kill " << kill << ": " << parsed.error();
    ASSERT_EQ(parsed->size(), static_cast<std::size_t>(kKeys));
    const std::int32_t round = std::get<std::int32_t>(parsed->begin()->second);
    for (const auto& [key, value] : *parsed) {
      ASSERT_EQ(std::get<std::int32_t>(value), round) << "after kill " << kill << ": a mix";
    }
    EXPECT_GE(round, lastWritten) << "after kill " << kill << ": older than a completed write";
    EXPECT_LE(round, lastFlushed) << "after kill " << kill << ": a round never flushed";
    if (round > lastWritten) ++killsAfterTheLastKnownWrite;
  }
  // Some kills did land while a write was under way or done but not yet
  // known: the file held a newer round than the last wait saw.
  EXPECT_GT(killsAfterTheLastKnownWrite, 0);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
  }
}

}  // namespace

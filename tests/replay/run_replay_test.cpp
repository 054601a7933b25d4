// The run's own replay: streamed into a new file as the run goes, handed on
// at least every half second of the clock, ended when the recorder ends; the
// last few runs' files kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/replay/replay_recorder.h"
#include "app/replay/run_replays.h"
#include "app/replay/streamed_file.h"
#include "tests/support/temp_folder.h"

namespace replay {
namespace {

Replay header() {
  Replay out;
  out.seed = 5;
  out.origin = engine::WallTime{1767225600, 0};
  out.store.emplace("coinsNumber", std::int32_t{500});
  return out;
}

std::size_t countFrames(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\nframe "); at != std::string::npos;
       at = text.find("\nframe ", at + 1))
    ++count;
  return count;
}

// A frame a 60th of a second after the one before (one reading each).
void playFrames(ReplayRecorder& recorder, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    recorder.noteReading(std::int64_t{16667} * i);
    recorder.endFrame(1.0 / 60);
  }
}

TEST(RunReplay, TheRunsFileHoldsWhatWasPlayedUpToHalfASecondAgo) {
  TempFolder folder;
  const std::string file = folder.file("run.txt");
  {
    ReplayRecorder recorder(header());
    ASSERT_TRUE(recorder.streamRunTo(file));
    EXPECT_EQ(recorder.runFile(), file);
    recorder.waitForRunFile();
    EXPECT_EQ(readFile(file), formatReplayHeader(header()));

    // 29 frames take 466 ms of the clock: they wait in memory.
    playFrames(recorder, 0, 29);
    recorder.waitForRunFile();
    EXPECT_EQ(countFrames(readFile(file)), 0u);
    // The frame at 500 ms hands all 31 on.
    playFrames(recorder, 29, 2);
    recorder.waitForRunFile();
    EXPECT_EQ(countFrames(readFile(file)), 31u);
    // As a crash would leave it: no end line, every frame handed on whole.
    const auto cut = parseReplay(readFile(file));
    ASSERT_TRUE(cut) << cut.error();
    EXPECT_FALSE(cut->ended);
    EXPECT_EQ(cut->frames.size(), 31u);
    EXPECT_EQ(cut->frames.back().readings, std::vector<std::int64_t>{16667 * 30});

    playFrames(recorder, 31, 3);
    recorder.note(LifecycleEvent{true});  // the window minimised as the game left
  }
  // The recorder's end writes the rest, the event after the last frame, the end line.
  const auto whole = parseReplay(readFile(file));
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_TRUE(whole->ended);
  EXPECT_EQ(whole->frames.size(), 34u);
  EXPECT_EQ(whole->trailing.size(), 1u);
  EXPECT_EQ(whole->store.size(), 1u);
}

// F3 while the run streams: the new file starts with the run's file.
TEST(RunReplay, ARecordingStartedLateCopiesTheRunsBeginning) {
  TempFolder folder;
  ReplayRecorder recorder(header());
  ASSERT_TRUE(recorder.streamRunTo(folder.file("run.txt")));
  playFrames(recorder, 0, 10);  // not handed on yet
  ASSERT_TRUE(recorder.startFile(folder.file("f3.txt")));
  playFrames(recorder, 10, 5);
  ASSERT_TRUE(recorder.stopFile());
  playFrames(recorder, 15, 5);
  const auto f3 = parseReplay(readFile(folder.file("f3.txt")));
  ASSERT_TRUE(f3) << f3.error();
  EXPECT_TRUE(f3->ended);
  ASSERT_EQ(f3->frames.size(), 15u);
  EXPECT_EQ(f3->frames[3].readings, std::vector<std::int64_t>{16667 * 3});
}

TEST(RunReplay, ARunsFileIsNeverAnotherFile) {
  TempFolder folder;
  writeFile(folder.file("taken.txt"), "someone else's");
  ReplayRecorder recorder(header());
  const auto started = recorder.streamRunTo(folder.file("taken.txt"));
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("taken.txt\": cannot create"), std::string::npos)
      << started.error();
  EXPECT_EQ(readFile(folder.file("taken.txt")), "someone else's");
  EXPECT_EQ(recorder.runFile(), "");
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunReplay, TheLastFiveRunsAreKeptAndNothingElseIsTouched) {
  TempFolder folder;
  const std::string replays = folder.file("replays");
  // Six runs of two days, in no order, beside F3's recordings and a note.
  for (const char* name :
       {"run-20200102-090000-77.txt", "run-20200101-120000-5.txt", "run-20200102-080000-3.txt",
        "run-20200101-235959-9.txt", "run-20200102-100000-1.txt", "run-20200101-000000-2.txt",
        "replay-20260101-000000.txt", "notes.txt"})
    writeFile(replays + "/" + name, "x");
  {
    ReplayRecorder recorder(header());
    const auto file = streamRunReplay(recorder, replays);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(std::filesystem::path(*file).parent_path(), std::filesystem::path(replays));
    const std::string name = std::filesystem::path(*file).filename().string();
    EXPECT_TRUE(name.starts_with("run-") &&
                name.ends_with("-" + std::to_string(::getpid()) + ".txt"))
        << name;
  }
  std::vector<std::string> left = namesIn(replays);
  ASSERT_EQ(left.size(), 7u);
  // This run's (made now, the newest) and the four newest before it.
  EXPECT_EQ(std::vector<std::string>(left.begin(), left.begin() + 2),
            (std::vector<std::string>{"notes.txt", "replay-20260101-000000.txt"}));
  EXPECT_EQ(std::vector<std::string>(left.begin() + 2, left.begin() + 6),
            (std::vector<std::string>{"run-20200101-235959-9.txt", "run-20200102-080000-3.txt",
                                      "run-20200102-090000-77.txt", "run-20200102-100000-1.txt"}));

  pruneRunReplays(replays, 1);
  EXPECT_EQ(namesIn(replays).size(), 3u);
}

TEST(RunReplay, TheNamesSortByTheLaunch) {
  EXPECT_LT(runReplayName(1767225600, 99999), runReplayName(1767225601, 1));
  EXPECT_LT(runReplayName(1767225600, 1), runReplayName(1767225600 + 86400, 1));
}

}  // namespace
}  // namespace replay

// What a long replay costs: a 10 MB replay of a million frames recorded as
// the desktop game records a run (streamed into its file), then read back
// as the runner reads it (checked from end to end, then frame by frame into
// the replay's clock), and, for comparison, read whole into memory as the
// runner read replays before; last, the built runner handed it (it plays
// until the game parts from the made-up recording, at its second frame).
// Each part is meant for a process of its own, so that its peak resident
// size is its own (scripts/bench runs them so).
//
// Prints one JSON array of {"name", "value", "unit", "target", "met"} for
// scripts/bench to put in its table.
//
//   replay_memory_bench ASSET_DIR FILE record|stream|whole|runner
//
// FILE is where the replay is written (record) and read (the others, which
// make it first when it is missing).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/replay/replay.h"
#include "app/replay/replay_clocks.h"
#include "app/replay/replay_reader.h"
#include "app/replay/replay_recorder.h"
#include "bench/peak_memory.h"
#include "engine/platform/file_io.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFrames = 1000000;
// The replay's resident-size target, in MiB.
constexpr double kTargetMiB = 100;

struct Figure {
  std::string name;
  double value;
  const char* unit;
  std::optional<double> target;
};

void print(const std::vector<Figure>& figures) {
  std::printf("[\n");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    std::printf("  {\"name\": \"%s\", \"value\": %.6g, \"unit\": \"%s\", \"target\": ",
                f.name.c_str(), f.value, f.unit);
    if (f.target) {
      std::printf("%.6g, \"met\": %s}", *f.target, f.value < *f.target ? "true" : "false");
    } else {
      std::printf("null, \"met\": null}");
    }
    std::printf("%s\n", i + 1 < figures.size() ? "," : "");
  }
  std::printf("]\n");
}

// A million frames of ten bytes each ("frame 0 7"): the most frames a
// 10 MB replay can hold, where a frame's own cost weighs most.
std::vector<Figure> record(const std::string& file) {
  replay::Replay header;
  header.seed = 1;
  header.origin = engine::WallTime{1767225600, 0};
  const Clock::time_point start = Clock::now();
  {
    replay::ReplayRecorder recorder(header);
    if (!recorder.streamRunTo(file)) return {};
    for (std::size_t i = 0; i < kFrames; ++i) {
      recorder.noteReading(static_cast<std::int64_t>(i % 10));
      recorder.endFrame(0.0);
    }
  }
  const double perFrame =
      std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
  return {{"replay of 1e6 frames recorded (streamed): peak resident size", peakResidentMiB(), "MiB",
           std::nullopt},
          {"replay recorded: main thread per frame", perFrame, "us", std::nullopt}};
}

std::vector<Figure> stream(const std::string& file) {
  const Clock::time_point start = Clock::now();
  auto played = replay::openCheckedReplay(file);
  if (!played) {
    std::fprintf(stderr, "replay_memory_bench: %s\n", played.error().c_str());
    return {};
  }
  replay::ReplayClock clock(played->reader->header().origin);
  std::size_t frames = 0;
  for (;;) {
    auto frame = played->reader->next();
    if (!frame || !*frame) break;
    clock.startFrame(std::move((*frame)->readings));
    (void)clock.now();
    ++frames;
  }
  if (frames != kFrames) std::fprintf(stderr, "replay_memory_bench: %zu frames\n", frames);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {{"replay of 10 MB, 1e6 frames, read as a stream: peak resident size", peakResidentMiB(),
           "MiB", kTargetMiB},
          {"replay read as a stream (checked, then read again)", seconds, "s", std::nullopt}};
}

std::vector<Figure> whole(const std::string& file) {
  auto text = engine::readFileToString(file, replay::kMaxReplayBytes);
  if (!text) return {};
  auto read = replay::parseReplay(*text);
  if (!read || read->frames.size() != kFrames) return {};
  return {{"replay of 10 MB read whole into memory (as before): peak resident size",
           peakResidentMiB(), "MiB", std::nullopt}};
}

std::vector<Figure> runnerHanded(const std::string& assets, const std::string& file) {
  // Status 2: the game reads the clock otherwise than the made-up frames.
  (void)runner::runHeadless({"--replay", file}, assets);
  return {
      {"runner handed a 10 MB replay: peak resident size", peakResidentMiB(), "MiB", kTargetMiB}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: replay_memory_bench ASSET_DIR FILE record|stream|whole|runner\n");
    return 2;
  }
  const std::string assets = argv[1];
  const std::string file = argv[2];
  const std::string part = argv[3];
  std::error_code ignored;
  if (part == "record" || !std::filesystem::exists(file)) std::filesystem::remove(file, ignored);
  if (part != "record" && !std::filesystem::exists(file) && record(file).empty()) return 1;
  std::vector<Figure> figures;
  if (part == "record") {
    figures = record(file);
  } else if (part == "stream") {
    figures = stream(file);
  } else if (part == "whole") {
    figures = whole(file);
  } else if (part == "runner") {
    figures = runnerHanded(assets, file);
  } else {
    std::fprintf(stderr, "replay_memory_bench: unknown part %s\n", part.c_str());
    return 2;
  }
  if (figures.empty()) {
    std::fprintf(stderr, "replay_memory_bench: the %s part failed\n", part.c_str());
    return 1;
  }
  print(figures);
  return 0;
}

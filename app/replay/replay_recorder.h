#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/replay/streamed_file.h"
#include "engine/base/result.h"

namespace replay {

/// Writes down a run of the desktop game as a replay, from its launch: the
/// header, then for every frame the game ran its events and clock readings.
///
/// The whole replay is kept, so that a recording can be started at any
/// moment (a replay always plays from the launch): streamed into the run's
/// own file once streamRunTo() has opened one (the replay a crash leaves;
/// memory then holds only the last half second), else in memory. While a
/// file is open (F3, --record), each frame is also written to it as the
/// frame ends. Main thread only.
class ReplayRecorder {
 public:
  /// Most bytes of a replay; past that the recorder stops (and closes its
  /// files), as a longer replay would not be read back.
  static constexpr std::size_t kMaxKeptBytes = kMaxReplayBytes - 4096;
  /// The run's file is handed what was played at least this often, in the
  /// clock's time: what a crash loses is at most this much of the run.
  static constexpr std::int64_t kHandOnMicros = 500000;
  /// ... or sooner, once this many bytes wait.
  static constexpr std::size_t kHandOnBytes = 64 * 1024;

  /// `header` gives seed, music, origin and store; its frames are ignored.
  explicit ReplayRecorder(const Replay& header);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// An event for the frame in progress (or the next one, between frames).
  void note(const ReplayEvent& event);
  /// A clock reading, microseconds after the origin.
  void noteReading(std::int64_t micros);
  /// Ends the frame the game just ran, with its time step.
  void endFrame(double dt);

  /// Streams the replay into `file`, a new file, from a thread of its own
  /// (StreamedFile): everything so far at once, then what was played every
  /// kHandOnMicros, and the end line when the recorder ends. From then on
  /// the replay is no longer kept in memory. The error names the file.
  engine::Status streamRunTo(const std::string& file);
  /// The run's file; empty when none streams.
  std::string runFile() const;
  /// Waits until the run's file holds what was handed on to it (not what
  /// waits for the next hand-over).
  void waitForRunFile() {
    if (run_) run_->waitUntilWritten();
  }

  /// Writes everything so far into `file` (a copy of the run's file when
  /// one streams: one wait for the disk) and goes on writing each frame.
  /// The error names the file.
  engine::Status startFile(const std::string& file);
  /// Writes the end line and closes the file; the error names the file.
  engine::Status stopFile();
  bool writingFile() const { return file_ != nullptr; }
  const std::string& fileName() const { return fileName_; }
  /// False once the replay outgrew kMaxKeptBytes.
  bool canRecord() const { return !overflowed_; }
  /// The frames ended so far.
  std::size_t frameCount() const { return frames_; }

 private:
  engine::Status writeToFile(const std::string& bytes);
  // Hands the run's file what waits for it.
  void handOn();
  // Writes the run's end line (with the events after the last frame) and closes it.
  void endRun(const std::string& trailing);

  std::string kept_;       // header and ended frames not yet in the run's file
  std::size_t bytes_ = 0;  // of the whole replay so far
  std::string pending_;    // events of the frame in progress
  std::vector<std::int64_t> readings_;
  std::int64_t lastReading_ = 0;
  std::int64_t handedOnAt_ = 0;
  std::size_t frames_ = 0;
  bool overflowed_ = false;
  std::unique_ptr<StreamedFile> run_;
  bool runFailureSaid_ = false;
  std::FILE* file_ = nullptr;
  std::string fileName_;
};

}  // namespace replay

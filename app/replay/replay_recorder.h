#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "engine/base/result.h"

namespace replay {

/// Writes down a run of the desktop game as a replay, from its launch: the
/// header, then for every frame the game ran its events and clock readings.
/// It keeps the whole replay in memory (so that a recording can be started
/// at any moment: a replay always plays from the launch) and, while a file
/// is open, writes each frame to it as the frame ends. Main thread only.
class ReplayRecorder {
 public:
  /// Most bytes kept in memory; past that the recorder stops (and closes its
  /// file), as a longer replay would not be read back.
  static constexpr std::size_t kMaxKeptBytes = kMaxReplayBytes - 4096;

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

  /// Writes everything so far into `file` and goes on writing each frame.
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
  /// The whole replay so far, with its end line.
  std::string text() const;

 private:
  engine::Status writeToFile(const std::string& bytes);

  std::string kept_;     // header and ended frames
  std::string pending_;  // events of the frame in progress
  std::vector<std::int64_t> readings_;
  std::size_t frames_ = 0;
  bool overflowed_ = false;
  std::FILE* file_ = nullptr;
  std::string fileName_;
};

}  // namespace replay

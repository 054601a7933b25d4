#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay/replay.h"
#include "engine/base/result.h"

namespace replay {

/// Reads a replay (docs/replay.md) as a stream: the header at once, then one
/// frame at a time, holding only the line in hand and a chunk of the file,
/// so that a replay of any length costs about the same memory. Outside
/// input: every line is checked, numbers and counts have limits (replay.h),
/// and every error names the line ("line 12: ...").
///
/// A replay without its end line (a crash, a copy cut short) ends after its
/// last whole frame: the events after it are dropped, and so is a last line
/// that lacks its line end (unless it is the end line), since the cut may
/// have fallen inside it.
class ReplayReader {
 public:
  /// Fills `into` with up to `size` bytes, giving how many (0: no more), or
  /// an error naming what failed.
  using Source = std::function<engine::Result<std::size_t>(char* into, std::size_t size)>;

  /// Reads the header from `source`; the error names the line.
  static engine::Result<std::unique_ptr<ReplayReader>> open(Source source);
  /// Opens `file` and reads its header; the error names the line, or says
  /// why the file cannot be read (without its name: the caller has it).
  static engine::Result<std::unique_ptr<ReplayReader>> openFile(const std::string& file);
  /// Over text in memory, which must outlive the reader.
  static engine::Result<std::unique_ptr<ReplayReader>> openText(std::string_view text);

  ReplayReader(const ReplayReader&) = delete;
  ReplayReader& operator=(const ReplayReader&) = delete;

  /// Seed, music, origin and store (no frames).
  const Replay& header() const { return header_; }
  /// The next frame with the events before it; nullopt after the last one
  /// (at the end line or where the replay stops). The error names the line.
  engine::Result<std::optional<ReplayFrame>> next();

  /// Once next() gave nullopt: whether the replay had its end line.
  bool ended() const { return ended_; }
  /// Events after the last frame, when the replay had its end line.
  const std::vector<ReplayEvent>& trailing() const { return trailing_; }
  /// Frames given so far.
  std::size_t framesRead() const { return frames_; }
  /// The line of the last frame given (0 before any).
  int lastFrameLine() const { return lastFrameLine_; }

 private:
  explicit ReplayReader(Source source) : source_(std::move(source)) {}
  engine::Status readHeader();
  // The next line without its line end; nullopt at the end of the source.
  engine::Result<std::optional<std::string_view>> nextLine(bool& terminated);

  Source source_;
  std::string buffer_;
  std::size_t at_ = 0;
  std::size_t scanned_ = 0;
  std::size_t bytes_ = 0;
  bool sourceDone_ = false;
  int line_ = 0;
  Replay header_;
  std::vector<ReplayEvent> pending_;
  std::vector<ReplayEvent> trailing_;
  std::size_t frames_ = 0;
  int lastFrameLine_ = 0;
  bool finished_ = false;
  bool ended_ = false;
};

/// A replay checked from its first line to its last (so that a damaged one
/// is refused before anything plays) and opened again at its first frame,
/// to be played as a stream.
struct CheckedReplay {
  std::unique_ptr<ReplayReader> reader;  ///< past the header
  /// The whole frames found: play no more (a run's file may still grow).
  std::size_t frameCount = 0;
  bool ended = true;      ///< the replay has its end line
  int lastFrameLine = 0;  ///< the line of its last whole frame (0: none)
};

/// Checks `file` and opens it to be played. The error names the line, or
/// says why the file cannot be read (without its name).
engine::Result<CheckedReplay> openCheckedReplay(const std::string& file);

}  // namespace replay

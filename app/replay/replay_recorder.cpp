/*
 * Turns events, clock readings and time steps into replay text and sends each ended frame to up to
 * two files. Events and readings gather until endFrame() makes them one piece of text, which goes
 * to the file opened by startFile() at once and is added to kept_. With a run file streaming,
 * kept_ is only a queue that handOn() empties; without one it holds the whole replay. bytes_ and
 * frames_ cover the whole replay either way, and once the size limit is passed nothing more is
 * recorded.
 */
#include "app/replay/replay_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"replay"};
}  // namespace

namespace replay {

ReplayRecorder::ReplayRecorder(const Replay& header) : kept_(formatReplayHeader(header)) {
  bytes_ = kept_.size();
}

// Errors are dropped, as a destructor cannot return them. Events noted after the last frame go
// into the run's file before its end line, but not into the other file.
ReplayRecorder::~ReplayRecorder() {
  if (file_) (void)stopFile();
  if (run_) endRun(pending_);
}

void ReplayRecorder::note(const ReplayEvent& event) {
  if (!overflowed_) pending_ += formatReplayEvent(event);
}

// The time is remembered even when the reading itself is not kept, because endFrame() uses it to
// decide when to hand on. Readings past kMaxReadingsPerFrame are left out, since parseFrame()
// would refuse the line.
void ReplayRecorder::noteReading(std::int64_t micros) {
  lastReading_ = micros;
  if (!overflowed_ && readings_.size() < kMaxReadingsPerFrame) readings_.push_back(micros);
}

void ReplayRecorder::endFrame(double dt) {
  if (overflowed_) return;
  ReplayFrame frame;
  frame.dt = dt;
  frame.readings = std::move(readings_);
  readings_.clear();
  std::string text = pending_ + formatReplayFrame(frame);
  pending_.clear();
  // Checked before anything is written, so the frame that crosses the limit reaches neither file.
  // Both then close after their last whole frame, with an end line whose count matches.
  if (bytes_ + text.size() > kMaxKeptBytes) {
    overflowed_ = true;
    engine::logError(kLog, "the run is too long to keep recording it");
    if (file_) (void)stopFile();
    if (run_) endRun("");
    return;
  }
  bytes_ += text.size();
  ++frames_;
  // A failed write gives up this file only; kept_ and the run's file go on.
  if (file_) {
    if (auto written = writeToFile(text); !written) {
      engine::logError(kLog, written.error());
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  kept_ += text;
  // Tested only as a frame ends, so whole frames are handed on. After a hand-over at 1200000, a
  // last reading of 1700000 or more triggers the next one.
  if (run_ && (kept_.size() >= kHandOnBytes || lastReading_ - handedOnAt_ >= kHandOnMicros))
    handOn();
}

// Needs run_ to be set. An error may belong to an earlier hand-over, as the writing happens on
// another thread, and it is logged only once.
void ReplayRecorder::handOn() {
  run_->append(std::move(kept_));
  kept_.clear();
  handedOnAt_ = lastReading_;
  if (!runFailureSaid_) {
    if (const std::string failed = run_->error(); !failed.empty()) {
      engine::logError(kLog, failed);
      runFailureSaid_ = true;
    }
  }
}

void ReplayRecorder::endRun(const std::string& trailing) {
  kept_ += trailing + formatReplayEnd(frames_);
  handOn();
  run_.reset();
}

// If the file cannot be created, kept_ is untouched and recording goes on in memory, so another
// call can still succeed.
engine::Status ReplayRecorder::streamRunTo(const std::string& file) {
  if (run_) return engine::Error{"replay \"" + file + "\": the run streams already"};
  if (overflowed_) return engine::Error{"replay \"" + file + "\": the run is too long to record"};
  auto created = StreamedFile::create(file);
  if (!created) return engine::Error{created.error()};
  run_ = std::move(created).value();
  handOn();
  return engine::Done{};
}

std::string ReplayRecorder::runFile() const {
  return run_ ? run_->path() : std::string();
}

engine::Status ReplayRecorder::writeToFile(const std::string& bytes) {
  // Flushed frame by frame: a game that crashes leaves every frame it ran.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
    return engine::Error{"replay \"" + fileName_ + "\": cannot write: " + std::strerror(errno)};
  return engine::Done{};
}

// Closes a recording already in progress first. Events of the unfinished frame are not in the
// copy; they follow with that frame.
engine::Status ReplayRecorder::startFile(const std::string& file) {
  if (file_) (void)stopFile();
  if (overflowed_) return engine::Error{"replay \"" + file + "\": the run is too long to record"};
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  fileName_ = file;
  if (run_) {
    // What was played before lies in the run's file: a copy of it starts
    // this one (a wait for the disk, once, when a recording starts).
    handOn();
    run_->waitUntilWritten();
    if (const std::string failed = run_->error(); !failed.empty())
      return engine::Error{"replay \"" + file + "\": the run's beginning is lost (" + failed + ")"};
    if (!std::filesystem::copy_file(run_->path(), file,
                                    std::filesystem::copy_options::overwrite_existing, error))
      return engine::Error{"replay \"" + file + "\": cannot copy the run's beginning into it" +
                           (error ? ": " + error.message() : std::string())};
    // Appends after the copied beginning; the other branch starts empty and gets all of kept_
    // below.
    file_ = std::fopen(file.c_str(), "ab");
  } else {
    file_ = std::fopen(file.c_str(), "wb");
  }
  if (!file_) return engine::Error{"replay \"" + file + "\": cannot open: " + std::strerror(errno)};
  if (!run_) {
    if (auto written = writeToFile(kept_); !written) {
      std::fclose(file_);
      file_ = nullptr;
      return written;
    }
  }
  return engine::Done{};
}

engine::Status ReplayRecorder::stopFile() {
  if (!file_) return engine::Done{};
  engine::Status written = writeToFile(formatReplayEnd(frames_));
  // The file is closed even if the end line failed, and the first error is the one reported.
  if (std::fclose(file_) != 0 && written)
    written = engine::Error{"replay \"" + fileName_ + "\": cannot close: " + std::strerror(errno)};
  file_ = nullptr;
  return written;
}

}  // namespace replay

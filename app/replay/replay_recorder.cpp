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

ReplayRecorder::ReplayRecorder(const Replay& header) : kept_(formatReplayHeader(header)) {}

ReplayRecorder::~ReplayRecorder() {
  if (file_) (void)stopFile();
}

void ReplayRecorder::note(const ReplayEvent& event) {
  if (!overflowed_) pending_ += formatReplayEvent(event);
}

void ReplayRecorder::noteReading(std::int64_t micros) {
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
  if (kept_.size() + text.size() > kMaxKeptBytes) {
    overflowed_ = true;
    engine::logError(kLog, "the run is too long to keep recording it");
    if (file_) (void)stopFile();
    return;
  }
  kept_ += text;
  ++frames_;
  if (file_) {
    if (auto written = writeToFile(text); !written) {
      engine::logError(kLog, written.error());
      std::fclose(file_);
      file_ = nullptr;
    }
  }
}

engine::Status ReplayRecorder::writeToFile(const std::string& bytes) {
  // Flushed frame by frame: a game that crashes leaves every frame it ran.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
    return engine::Error{"replay \"" + fileName_ + "\": cannot write: " + std::strerror(errno)};
  return engine::Done{};
}

engine::Status ReplayRecorder::startFile(const std::string& file) {
  if (file_) (void)stopFile();
  if (overflowed_) return engine::Error{"replay \"" + file + "\": the run is too long to record"};
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  fileName_ = file;
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) return engine::Error{"replay \"" + file + "\": cannot open: " + std::strerror(errno)};
  if (auto written = writeToFile(kept_); !written) {
    std::fclose(file_);
    file_ = nullptr;
    return written;
  }
  return engine::Done{};
}

engine::Status ReplayRecorder::stopFile() {
  if (!file_) return engine::Done{};
  engine::Status written = writeToFile(formatReplayEnd(frames_));
  if (std::fclose(file_) != 0 && written)
    written = engine::Error{"replay \"" + fileName_ + "\": cannot close: " + std::strerror(errno)};
  file_ = nullptr;
  return written;
}

std::string ReplayRecorder::text() const {
  return kept_ + formatReplayEnd(frames_);
}

}  // namespace replay

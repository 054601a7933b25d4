#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/graphics/image_loader.h"

namespace engine {

/// The texture cache's loader where the program has no threads (the browser
/// build): the same jobs as ImageLoadThread, decoded on the main thread, one
/// job per frame, in the order asked for. Each frame's share is a task on the
/// director's main-thread queue, so loading goes on only while frames run,
/// and a frame decodes at most one picture: the loading screen keeps
/// animating between its atlases.
///
/// `deliver` is called on the main thread right after its job is decoded;
/// handing the result to the main thread's queue, as the texture cache does,
/// keeps the completion for the next frame, as with the loader thread.
/// Main thread only.
class FrameImageLoader final : public ImageLoader {
 public:
  // A Task runs in its frame, and the function it returns (if any) is called
  // right after.

  FrameImageLoader() = default;
  FrameImageLoader(const FrameImageLoader&) = delete;
  FrameImageLoader& operator=(const FrameImageLoader&) = delete;

  /// Queues the decoding of `path` (an asset name) for a coming frame.
  void enqueue(std::string path, PixelDecoding decoding, Deliver deliver) override;
  /// Queues `task` for a coming frame, in order with the pictures.
  void enqueueTask(Task task) override;
  /// Whether a job is queued.
  bool isBusy() const override { return !queue_.empty(); }
  /// Decodes and delivers every queued job now (what a thread's wait would
  /// end with; the headless runner waits before each frame).
  void waitUntilIdle() override;
  /// Drops the queued jobs undelivered; the frame task already posted does
  /// nothing when it comes.
  void stop() override;

 private:
  struct Job {
    std::string path;
    PixelDecoding decoding = PixelDecoding::kAtLoad;
    Deliver deliver;
    Task task;  // set for a task, which has no path and no deliver
  };

  void postStep();
  void decodeFront();

  std::deque<Job> queue_;
  bool stepPosted_ = false;
  // A posted step carries the generation it was posted in; stop() starts a new one.
  std::uint64_t generation_ = 0;
};

}  // namespace engine

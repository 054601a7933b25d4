#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/graphics/image_loader.h"

namespace engine {

/// One background thread that reads and decodes picture files in the order
/// they were asked for. The texture cache's asynchronous loads run on it, and
/// so does other reading work queued among them as tasks (the parse of a
/// sprite sheet that goes with a picture).
///
/// Each job's `deliver` is called on the loader thread with the decoded
/// image (or the error) while the thread's lock is held, so that stop() can
/// promise that no delivery happens after it returns. `deliver` must
/// therefore be short and must not call back into this object: handing the
/// result to the main thread's queue is what it is for. A `deliver` that
/// holds objects of the main thread should move them into what it hands
/// over; the jobs that stop() drops are destroyed by the thread calling it.
class ImageLoadThread final : public ImageLoader {
 public:
  // A Task runs unlocked, and the function it returns is then called as a
  // delivery is (under the lock, so keep it short).

  ImageLoadThread() = default;
  /// Stops the thread (see stop()).
  ~ImageLoadThread() override;
  ImageLoadThread(const ImageLoadThread&) = delete;
  ImageLoadThread& operator=(const ImageLoadThread&) = delete;

  /// Queues the decoding of `path` (an asset name); starts the thread on the
  /// first job after construction or stop().
  void enqueue(std::string path, PixelDecoding decoding, Deliver deliver) override;
  /// Queues `task`, to run after the jobs queued before it. The task and what
  /// it returns are made, run and destroyed on the loader thread, so neither
  /// may hold an engine object.
  void enqueueTask(Task task) override;
  /// Whether a job is queued or being decoded.
  bool isBusy() const override;
  /// Blocks until every job queued so far has been decoded and delivered.
  void waitUntilIdle() override;
  /// Drops the jobs not yet started, waits for the one being decoded (its
  /// result is dropped too) and joins the thread. No job is delivered after
  /// this returns. The thread starts again with the next enqueue().
  void stop() override;

 private:
  struct Job {
    std::string path;
    PixelDecoding decoding = PixelDecoding::kAtLoad;
    Deliver deliver;
    Task task;  // set for a task, which has no path and no deliver
  };

  void push(Job job);
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the loader waits for work or a stop
  std::condition_variable idle_;  // waitUntilIdle waits for the queue to drain
  std::deque<Job> queue_;
  bool working_ = false;  // a job has been taken and is being decoded
  bool stopping_ = false;
  Deliver abandoned_;  // the job being decoded when stop() came, for stop() to drop
  std::thread thread_;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/base/result.h"
#include "engine/graphics/image_file.h"

namespace engine {

/// What the texture cache's asynchronous loads run on: a queue of picture
/// decodes and other reading work, taken in the order asked for. Two kinds:
/// ImageLoadThread (a background thread) and FrameImageLoader (one job per
/// frame on the main thread, for a program without threads).
class ImageLoader {
 public:
  /// Gets the picture file of a job, read and decoded as it asked, or the error.
  using Deliver = std::function<void(Result<PictureFile>)>;
  /// Other work, run in order with the pictures; the function it returns
  /// (if any) is called as a delivery is.
  using Task = std::function<std::function<void()>()>;

  virtual ~ImageLoader() = default;

  /// Queues the reading of `path` (an asset name), its pixels decoded as
  /// `decoding` says.
  virtual void enqueue(std::string path, PixelDecoding decoding, Deliver deliver) = 0;
  /// Queues `task`, after the jobs queued before it.
  virtual void enqueueTask(Task task) = 0;
  /// Whether a job is queued or being decoded.
  virtual bool isBusy() const = 0;
  /// Returns once every job queued so far has been decoded and delivered.
  virtual void waitUntilIdle() = 0;
  /// Drops the jobs not yet delivered; none is delivered after it returns.
  virtual void stop() = 0;
};

}  // namespace engine

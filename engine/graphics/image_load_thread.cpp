#include "engine/graphics/image_load_thread.h"

#include <utility>

#include "engine/graphics/image_file.h"

namespace engine {

ImageLoadThread::~ImageLoadThread() {
  stop();
}

void ImageLoadThread::enqueue(std::string path, PixelDecoding decoding, Deliver deliver) {
  push(Job{std::move(path), decoding, std::move(deliver), nullptr});
}

void ImageLoadThread::enqueueTask(Task task) {
  push(Job{std::string(), PixelDecoding::kAtLoad, nullptr, std::move(task)});
}

void ImageLoadThread::push(Job job) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(job));
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

bool ImageLoadThread::isBusy() const {
  std::lock_guard lock(mutex_);
  return working_ || !queue_.empty();
}

void ImageLoadThread::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !working_ && queue_.empty(); });
}

void ImageLoadThread::stop() {
  // The dropped jobs are destroyed here, on the calling thread and outside
  // the lock: what their deliveries hold may run destructors of any kind.
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
  Deliver abandoned;
  {
    std::lock_guard lock(mutex_);
    abandoned.swap(abandoned_);
    working_ = false;
    idle_.notify_all();
  }
}

void ImageLoadThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    working_ = true;
    lock.unlock();
    if (job.task) {
      std::function<void()> delivery = job.task();
      lock.lock();
      if (!stopping_ && delivery) delivery();
    } else {
      // Decoding is the slow part and touches nothing shared but the file
      // access, which only reads its search paths.
      Result<PictureFile> image = readPictureFile(job.path, job.decoding);
      lock.lock();
      if (!stopping_) {
        job.deliver(std::move(image));
      } else {
        // Not destroyed on this thread: stop() lets go of it.
        abandoned_ = std::move(job.deliver);
      }
    }
    working_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine

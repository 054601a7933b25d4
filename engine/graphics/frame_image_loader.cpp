#include "engine/graphics/frame_image_loader.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/graphics/image_file.h"

namespace engine {

void FrameImageLoader::enqueue(std::string path, PixelDecoding decoding, Deliver deliver) {
  queue_.push_back(Job{std::move(path), decoding, std::move(deliver), nullptr});
  postStep();
}

void FrameImageLoader::enqueueTask(Task task) {
  queue_.push_back(Job{std::string(), PixelDecoding::kAtLoad, nullptr, std::move(task)});
  postStep();
}

void FrameImageLoader::postStep() {
  if (stepPosted_ || queue_.empty()) return;
  stepPosted_ = true;
  Director::getInstance()->postToMainThread([this, generation = generation_] {
    if (generation != generation_) return;
    stepPosted_ = false;
    decodeFront();
    // Tasks posted while the queue runs wait for the next frame: one job a frame.
    postStep();
  });
}

void FrameImageLoader::decodeFront() {
  if (queue_.empty()) return;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  if (job.task) {
    if (std::function<void()> then = job.task()) then();
    return;
  }
  job.deliver(readPictureFile(job.path, job.decoding));
}

void FrameImageLoader::waitUntilIdle() {
  while (!queue_.empty()) decodeFront();
}

void FrameImageLoader::stop() {
  // Moved out first: a job's destructor may run anything, even an enqueue.
  std::deque<Job> dropped;
  dropped.swap(queue_);
  stepPosted_ = false;
  ++generation_;
}

}  // namespace engine

#include "engine/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  // Run outside the lock: a task may post more tasks.
  for (auto& task : batch) task();
}

void MainThreadQueue::clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }
  // Destroyed outside the lock: a task's captures may post from a destructor.
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace engine

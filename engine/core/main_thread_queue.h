#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Tasks handed to the main thread by any thread (the texture loader, the
/// host calling back). post() may be called from anywhere; runPending() runs,
/// on the main thread, the tasks posted before it began, in posting order.
/// A task posted while the tasks run waits for the next call.
class MainThreadQueue {
 public:
  /// Queues `task`. Thread-safe.
  void post(std::function<void()> task);
  /// Runs the tasks posted so far. Main thread only.
  void runPending();
  /// Drops every queued task without running it. Thread-safe.
  void clear();
  /// Number of queued tasks. Thread-safe.
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine

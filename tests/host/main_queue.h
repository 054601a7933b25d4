#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/bridge/host_bridge.h"

// The tests' stand-in for the director's main-thread queue: any thread posts,
// the test's own thread drains.
class MainQueue {
 public:
  host::HostBridge::Poster poster() {
    return [this](host::HostBridge::Task task) { post(std::move(task)); };
  }

  void post(host::HostBridge::Task task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      posters_.push_back(std::this_thread::get_id());
    }
    posted_.notify_all();
  }

  // Runs, on the calling thread, the tasks queued so far; returns how many.
  std::size_t drain() {
    std::deque<host::HostBridge::Task> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(tasks_);
    }
    for (auto& task : due) task();
    return due.size();
  }

  // Waits until `count` tasks have been posted in all, or a generous timeout
  // passes (a safety net against a hang, not a measure of time).
  bool waitForPosts(std::size_t count) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, std::chrono::seconds(20),
                            [&] { return posters_.size() >= count; });
  }

  // The thread of every post so far, in order.
  std::vector<std::thread::id> postingThreads() const {
    std::lock_guard lock(mutex_);
    return posters_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<host::HostBridge::Task> tasks_;
  std::vector<std::thread::id> posters_;
};

// What the game writes for an instance operation of the activity, step by step.
inline void callActivity(host::HostBridge& bridge, std::string_view name) {
  const auto getInstance = bridge.resolveStatic("getInstance", "()Ljava/lang/Object;");
  if (!getInstance) return;
  const host::HostObject activity = bridge.callObject(*getInstance);
  const auto method = bridge.resolveMethod(name, "()V");
  if (!method) return;
  if (activity.isNull()) return;
  bridge.callVoid(activity, *method);
}

// What the title scene writes to ask whether music is wanted: `music` keeps
// its value when the host cannot answer.
inline void askMusic(host::HostBridge& bridge, bool& music) {
  const auto isMusicPlay = bridge.resolveStatic("isMusicPlay", "()Z");
  if (!isMusicPlay) return;
  music = bridge.callBoolean(*isMusicPlay);
}

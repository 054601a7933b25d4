#include "engine/platform/settings_writer.h"

#include <set>
#include <utility>

#include "engine/platform/file_io.h"

namespace engine {
namespace {

// The live writers of this process, for waitForWritesTo.
struct Writers {
  std::mutex mutex;
  std::set<SettingsWriter*> live;
};

// Never destroyed: a writer may end during the program's exit, from the
// destructor of a static store, after the statics made later than this one.
Writers& writers() {
  static Writers* const instance = new Writers;
  return *instance;
}

}  // namespace

void SettingsWriter::waitForWritesTo(const std::string& path) {
  Writers& all = writers();
  std::lock_guard lock(all.mutex);
  for (SettingsWriter* writer : all.live) {
    // Not itself: an observer that opens the file it was told of runs on
    // the writer's own thread.
    if (writer->path_ == path && writer->thread_.get_id() != std::this_thread::get_id())
      (void)writer->wait();
  }
}

SettingsWriter::SettingsWriter(std::string path, std::function<void()> written, Guard guard)
    : path_(std::move(path)),
      written_(std::move(written)),
      guard_(std::move(guard)),
      thread_([this] { run(); }) {
  std::lock_guard lock(writers().mutex);
  writers().live.insert(this);
}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard lock(writers().mutex);
    writers().live.erase(this);
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SettingsWriter::write(std::string content) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(content);
    ++handedOver_;
    // Whatever failed before, this content supersedes it.
    failure_.reset();
  }
  changed_.notify_all();
}

Status SettingsWriter::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return completed_ == handedOver_; });
  if (failure_) return Error{*failure_};
  return Done{};
}

std::optional<std::string> SettingsWriter::takeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::nullopt);
}

void SettingsWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;  // stopping, and nothing left to write
    std::string content = std::move(*pending_);
    pending_.reset();
    const std::uint64_t number = handedOver_;
    lock.unlock();
    Status written = guard_ ? guard_() : Status(Done{});
    if (written) written = writeFileAtomically(path_, content);
    if (written && written_) written_();
    lock.lock();
    completed_ = number;
    // A failure only counts while nothing newer is waiting to replace it.
    if (!written && !pending_) failure_ = written.error();
    changed_.notify_all();
  }
}

}  // namespace engine

#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "app/headless/headless_runner.h"

namespace runner {

// Texture completions a replay holds back until the frame the recording saw
// them run in. The loader thread adds, the main thread takes.
struct HeadlessRunner::HeldCompletions {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
};

}  // namespace runner

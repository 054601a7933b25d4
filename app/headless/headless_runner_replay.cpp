// HeadlessRunner's replay: a desktop run's recording played back frame by frame.
#include <string>
#include <variant>

#include "app/headless/headless_runner.h"
#include "app/headless/held_completions.h"
#include "app/replay/replay.h"
#include "app/replay/replay_clocks.h"
#include "engine/core/director.h"
#include "engine/graphics/texture_cache.h"
#include "game/shell/game_app.h"
#include "host/test/test_host_bridge.h"

namespace runner {
namespace {

// Gives every divergence status 2 and puts the replay's line number before the reason. Events
// after the last frame pass 0, because they belong to no frame.
Outcome diverged(int line, const std::string& what) {
  return Outcome{2, "replay line " + std::to_string(line) + ": " + what};
}

}  // namespace

Outcome HeadlessRunner::playReplay() {
  assert(replaying() && "no replay to play");
  engine::Director* director = engine::Director::getInstance();
  // Feeds one recorded event to the game. Touches and keys go into the director's queues, while
  // life-cycle changes call the app directly. Only a texture completion can fail, when no load is
  // held for it.
  const auto apply = [&](const replay::ReplayEvent& event, int line) -> Outcome {
    if (const auto* touch = std::get_if<replay::TouchEvent>(&event)) {
      director->queueTouches(touch->code, touch->points);
    } else if (const auto* key = std::get_if<replay::KeyEvent>(&event)) {
      if (key->pressed) {
        director->queueKeyPressed(key->code);
      } else {
        director->queueKeyReleased(key->code);
      }
    } else if (const auto* life = std::get_if<replay::LifecycleEvent>(&event)) {
      if (life->background) {
        app_->applicationDidEnterBackground();
      } else {
        app_->applicationWillEnterForeground();
      }
    } else if (const auto* credit = std::get_if<replay::CreditEvent>(&event)) {
      host().credit(credit->amount);
    } else {
      // Every load asked for so far has been decoded and held.
      engine::TextureCache::getInstance()->waitForAsyncLoads();
      std::function<void()> task;
      {
        // The lock covers only taking the oldest task, because the loader thread adds to the same
        // deque. Posting happens after it is released. One event releases one completion, first
        // in, first out.
        std::lock_guard lock(held_->mutex);
        if (!held_->tasks.empty()) {
          task = std::move(held_->tasks.front());
          held_->tasks.pop_front();
        }
      }
      // Since the wait above has ended, an empty deque means that the load was never asked for,
      // not that it is late.
      if (!task)
        return diverged(line,
                        "the recording finished a texture load here that this run never asked "
                        "for: the game has gone another way");
      director->postToMainThread(std::move(task));
    }
    return {};
  };

  const auto& frames = options_.replay->frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const replay::ReplayFrame& frame = frames[i];
    for (const replay::ReplayEvent& event : frame.events) {
      if (Outcome applied = apply(event, frame.line); !applied.ok()) return applied;
    }
    // Must come after the frame's events and before the frame itself, so that the readings
    // compared below are those of frame i.
    replayClock_->allowFrame(i);
    // Kept because a stopped frame loop leaves the count unchanged, and that is how a frame that
    // did not run is noticed.
    const std::uint64_t before = director->getTotalFrames();
    runOneFrame();
    std::string wrong;
    // The checks go from the broadest cause to the narrowest and the first match gives the
    // message. A frame that never ran would otherwise be reported as a wrong number of clock
    // readings.
    if (director->getTotalFrames() == before) {
      wrong = "the game did not run this frame (its frame loop is stopped)";
    } else if (replayClock_->overdrawn() ||
               replayClock_->takenInFrame() != replayClock_->recordedInFrame()) {
      wrong = "the game read the clock " + std::to_string(replayClock_->takenInFrame()) +
              " times in this frame, the recording " +
              std::to_string(replayClock_->recordedInFrame());
    } else if (director->getDeltaTime() != frame.dt) {
      wrong = "the frame's time step is not the recording's";
    }
    if (!wrong.empty())
      return diverged(frame.line, wrong + ": the game has gone another way than the recorded one");
    // A picture of the series that failed during this frame ends the playback here, before the
    // next frame's events are applied.
    if (Outcome series = seriesOutcome(); !series.ok()) return series;
  }
  // What came after the last frame (the window minimised as the game left)
  // changed the state even though no frame ran after it.
  for (const replay::ReplayEvent& event : options_.replay->trailing) {
    if (Outcome applied = apply(event, 0); !applied.ok()) return applied;
  }
  return {};
}

}  // namespace runner

// HeadlessRunner's replay: a desktop run's recording played back frame by frame.
#include <optional>
#include <string>
#include <variant>

#include "app/headless/headless_runner.h"
#include "app/headless/held_completions.h"
#include "app/replay/replay.h"
#include "app/replay/replay_clocks.h"
#include "app/replay/replay_reader.h"
#include "engine/core/director.h"
#include "engine/graphics/texture_cache.h"
#include "game/shell/game_app.h"
#include "host/test/test_host_bridge.h"

namespace runner {
namespace {

// Playback failures of this kind carry status 2 and the line in the replay file, not the line of a
// script.
Outcome diverged(int line, const std::string& what) {
  return Outcome{2, "replay line " + std::to_string(line) + ": " + what};
}

}  // namespace

// Plays each recorded frame in a fixed order: queue its events, hand its readings to the clock,
// run the frame, then compare what the game did with the recording. The first mismatch returns at
// once, which leaves the game as it stood in that frame. The reader only moves forward and
// firstFrame_ is used up, so a runner can play its recording once.
Outcome HeadlessRunner::playReplay() {
  assert(replaying() && "no replay to play");
  engine::Director* director = engine::Director::getInstance();
  // Shared by the events of a frame and those after the last one. The closing else takes the one
  // kind left, a finished texture load.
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
      // host() is there only with the test host, so a recorded credit needs a run without a
      // hostFactory.
      host().credit(credit->amount);
    } else {
      // Every load asked for so far has been decoded and held.
      engine::TextureCache::getInstance()->waitForAsyncLoads();
      std::function<void()> task;
      {
        // The loader thread adds under the same mutex, so the lock covers just the removal and is
        // released before the task is posted.
        std::lock_guard lock(held_->mutex);
        // One event releases one task, the oldest: with three held, a single event leaves two for
        // later events or frames.
        if (!held_->tasks.empty()) {
          task = std::move(held_->tasks.front());
          held_->tasks.pop_front();
        }
      }
      if (!task)
        return diverged(line,
                        "the recording finished a texture load here that this run never asked "
                        "for: the game has gone another way");
      // Posted rather than called here, so that the completion runs from the director's
      // main-thread queue.
      director->postToMainThread(std::move(task));
    }
    return {};
  };

  replay::CheckedReplay& played = *options_.replay;
  // The count was taken before playing began, so a file that now yields fewer frames is noticed
  // below.
  for (std::size_t i = 0; i < played.frameCount; ++i) {
    // The first frame was read before the launch; the rest as they come.
    std::optional<replay::ReplayFrame> next;
    if (i == 0) {
      if (firstFrame_) next = std::move(*firstFrame_);
    } else if (auto read = played.reader->next(); !read) {
      return Outcome{2, "replay " + options_.replayFile + ": " + read.error()};
    } else {
      next = std::move(*read);
    }
    if (!next)
      return Outcome{2, "replay " + options_.replayFile +
                            ": the file changed while it played (frame " + std::to_string(i + 1) +
                            " is gone)"};
    replay::ReplayFrame& frame = *next;
    for (const replay::ReplayEvent& event : frame.events) {
      if (Outcome applied = apply(event, frame.line); !applied.ok()) return applied;
    }
    // Frame 0 is left out because its readings already served the launch; starting it again would
    // hand them out twice. The move empties only the readings, and the line and time step are
    // still needed after the frame has run.
    if (i > 0) replayClock_->startFrame(std::move(frame.readings));
    // runOneFrame() returns nothing, so an unchanged total is the sign that the frame loop stood
    // still.
    const std::uint64_t before = director->getTotalFrames();
    runOneFrame();
    // A stopped loop is tested first, as the clock count and the time step mean nothing for a
    // frame that did not run.
    std::string wrong;
    if (director->getTotalFrames() == before) {
      wrong = "the game did not run this frame (its frame loop is stopped)";
    } else if (replayClock_->overdrawn() ||
               replayClock_->takenInFrame() != replayClock_->recordedInFrame()) {
      wrong = "the game read the clock " + std::to_string(replayClock_->takenInFrame()) +
              " times in this frame, the recording " +
              std::to_string(replayClock_->recordedInFrame());
    } else if (director->getDeltaTime() != frame.dt) {
      // The steps are compared exactly, with no tolerance: the same readings put through the same
      // arithmetic give the same double.
      wrong = "the frame's time step is not the recording's";
    }
    if (!wrong.empty())
      return diverged(frame.line, wrong + ": the game has gone another way than the recorded one");
    if (Outcome series = seriesOutcome(); !series.ok()) return series;
  }
  firstFrame_.reset();
  // Without an end line there is nothing to read after the last frame, and the playback counts as
  // complete.
  if (!played.ended) return {};
  // The end line comes after the last frame: reading on gives it, and what
  // came before it (the window minimised as the game left), which changed
  // the state even though no frame ran after it.
  if (auto read = played.reader->next(); !read || *read)
    return Outcome{2, "replay " + options_.replayFile + ": " +
                          (read ? std::string("the file changed while it played (it holds more "
                                              "frames than before its end line)")
                                : read.error())};
  // These events are gathered by the next() call above, so they can be asked for only after it.
  for (const replay::ReplayEvent& event : played.reader->trailing()) {
    if (Outcome applied = apply(event, 0); !applied.ok()) return applied;
  }
  return {};
}

}  // namespace runner

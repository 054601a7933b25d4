#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/result.h"
#include "engine/core/event.h"
#include "engine/core/key_code.h"
#include "engine/core/touch.h"
#include "engine/platform/settings_format.h"

namespace replay {

/// The replay format's version this game writes and reads.
inline constexpr int kReplayVersion = 1;
/// The first line of every replay, before the version number.
inline constexpr std::string_view kReplayMagic = "pocket-brawl replay";

/// Limits of parseReplay (a replay is outside input).
inline constexpr std::size_t kMaxReplayBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxReplayLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxTouchesPerEvent = 32;
inline constexpr std::size_t kMaxReadingsPerFrame = 4096;

/// One touch event queued for the next frame (design points, y up).
struct TouchEvent {
  engine::EventTouch::EventCode code = engine::EventTouch::EventCode::Began;
  std::vector<engine::TouchPoint> points;
};
/// A key going down or up (the engine's codes).
struct KeyEvent {
  engine::KeyCode code = engine::KeyCode::None;
  bool pressed = false;
};
/// The application sent to the background (true) or back (false).
struct LifecycleEvent {
  bool background = true;
};
/// The host's credit of coins, landing in the frame it is listed before.
struct CreditEvent {
  std::int32_t amount = 0;
};
/// One asynchronous texture completion running in the frame it is listed
/// before (completions come in the order they were asked for).
struct LoadEvent {};

using ReplayEvent = std::variant<TouchEvent, KeyEvent, LifecycleEvent, CreditEvent, LoadEvent>;

/// One frame the game ran: what reached it before it (input, life cycle),
/// what its main-thread tasks brought (credits, loads), its time step and
/// every clock reading taken since the frame before (the director's own
/// first), as microseconds since the replay's origin.
struct ReplayFrame {
  std::vector<ReplayEvent> events;
  double dt = 0.0;
  std::vector<std::int64_t> readings;
  int line = 0;  ///< where the frame's line stands in its file (0 when made in memory)
};

/// A whole recorded run, from the game's launch.
struct Replay {
  long seed = 0;
  bool hostMusic = true;          ///< what the host answered when asked for music
  engine::WallTime origin;        ///< the clock's reading when the recording began
  engine::SettingsEntries store;  ///< the store's content at launch
  std::vector<ReplayFrame> frames;
  std::vector<ReplayEvent> trailing;  ///< events after the last frame (none ran)
};

/// The header lines (magic and version, seed, music, origin, store, "begin").
std::string formatReplayHeader(const Replay& replay);
/// The lines of one event.
std::string formatReplayEvent(const ReplayEvent& event);
/// The lines of one frame: its events, then "frame DT READINGS...".
std::string formatReplayFrame(const ReplayFrame& frame);
/// The closing line, which says how many frames there were.
std::string formatReplayEnd(std::size_t frameCount);
/// A whole replay as text (what parseReplay reads back).
std::string formatReplay(const Replay& replay);

/// Reads a replay (docs/replay.md). Outside input: every line is checked,
/// numbers and counts have limits, and a file that stops before its "end"
/// line (a crash, a copy cut short) is refused. The error names the line
/// ("line 12: ...").
engine::Result<Replay> parseReplay(std::string_view text);

/// The wall time `micros` microseconds after `origin`.
engine::WallTime wallTimeAfter(engine::WallTime origin, std::int64_t micros);
/// Microseconds from `origin` to `time`.
std::int64_t microsSince(engine::WallTime origin, engine::WallTime time);

}  // namespace replay

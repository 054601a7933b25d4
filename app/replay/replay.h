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

/// Limits of the reader (a replay is outside input).
inline constexpr std::size_t kMaxReplayBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxReplayLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxTouchesPerEvent = 32;
inline constexpr std::size_t kMaxReadingsPerFrame = 4096;
/// The largest time step the director ever takes (a stall counts as this long).
inline constexpr double kMaxFrameSeconds = 0.25;
/// The touch phases as the format names them, in the order of EventTouch::EventCode.
inline constexpr const char* kTouchPhaseNames[] = {"began", "moved", "ended", "cancelled"};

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
  /// False for a replay without its end line (a crash, a copy cut short):
  /// `frames` are its whole frames, and nothing trails them.
  bool ended = true;
};

/// The header lines (magic and version, seed, music, origin, store, "begin").
std::string formatReplayHeader(const Replay& replay);
/// The lines of one event.
std::string formatReplayEvent(const ReplayEvent& event);
/// The lines of one frame: its events, then "frame DT READINGS...".
std::string formatReplayFrame(const ReplayFrame& frame);
/// The closing line, which says how many frames there were.
std::string formatReplayEnd(std::size_t frameCount);
/// A whole replay as text (what parseReplay reads back); without the end
/// line when `replay.ended` is false.
std::string formatReplay(const Replay& replay);

/// Reads a whole replay into memory (docs/replay.md), as ReplayReader reads
/// it (replay_reader.h): for small ones (tests, tools); the runner plays a
/// replay as a stream instead. A replay without its end line gives its whole
/// frames with `ended` false; a damaged one is refused naming the line
/// ("line 12: ...").
engine::Result<Replay> parseReplay(std::string_view text);

/// The wall time `micros` microseconds after `origin`.
engine::WallTime wallTimeAfter(engine::WallTime origin, std::int64_t micros);
/// Microseconds from `origin` to `time`.
std::int64_t microsSince(engine::WallTime origin, engine::WallTime time);

}  // namespace replay

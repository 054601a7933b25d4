/*
 * Turns a recorded run into the replay's text and converts between wall times and microsecond
 * offsets. A replay is a header, then for each frame its events and a frame line, then an end line
 * with the frame count. Each public formatter returns whole lines with their newline, so pieces
 * written one after another make the same text as formatReplay.
 */
#include "app/replay/replay.h"

#include <cstdio>

namespace replay {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;

// Nine significant digits are enough to read back the same float: 0.1f becomes 0.100000001. Fewer
// could shift a touch slightly on replay.
std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// A double needs 17 digits for the same exact return.
std::string doubleText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

engine::WallTime wallTimeAfter(engine::WallTime origin, std::int64_t micros) {
  const std::int64_t total = origin.seconds * kMicrosPerSecond + origin.microseconds + micros;
  std::int64_t seconds = total / kMicrosPerSecond;
  std::int64_t rest = total % kMicrosPerSecond;
  // Division rounds toward zero, so a total of -1 gives 0 seconds and -1 left over; this turns it
  // into -1 s and 999999 µs, keeping the microseconds from 0 to 999999.
  if (rest < 0) {
    rest += kMicrosPerSecond;
    --seconds;
  }
  return engine::WallTime{seconds, rest};
}

// The microsecond parts may differ by a negative amount: from 5 s 900000 to 7 s 100000 is 2000000
// - 800000 = 1200000.
std::int64_t microsSince(engine::WallTime origin, engine::WallTime time) {
  return (time.seconds - origin.seconds) * kMicrosPerSecond +
         (time.microseconds - origin.microseconds);
}

std::string formatReplayHeader(const Replay& replay) {
  std::string out = std::string(kReplayMagic) + " " + std::to_string(kReplayVersion) + "\n";
  out += "seed " + std::to_string(replay.seed) + "\n";
  out += std::string("music ") + (replay.hostMusic ? "on" : "off") + "\n";
  out += "origin " + std::to_string(replay.origin.seconds) + " " +
         std::to_string(replay.origin.microseconds) + "\n";
  for (const auto& [key, value] : replay.store) {
    // The type word keeps a stored integer 1 apart from a stored true.
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      out += "store " + key + " int " + std::to_string(*integer) + "\n";
    } else {
      out += "store " + key + " bool " + (std::get<bool>(value) ? "true" : "false") + "\n";
    }
  }
  // The number of store lines varies, so this line marks where the header stops.
  out += "begin\n";
  return out;
}

std::string formatReplayEvent(const ReplayEvent& event) {
  if (const auto* touch = std::get_if<TouchEvent>(&event)) {
    // The phase's enum value is the index, so the name table must keep the enum's order.
    std::string out = std::string("touch ") + kTouchPhaseNames[static_cast<int>(touch->code)];
    for (const engine::TouchPoint& point : touch->points) {
      out += " " + std::to_string(point.id) + " " + floatText(point.location.x) + " " +
             floatText(point.location.y);
    }
    return out + "\n";
  }
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    return std::string("key ") + (key->pressed ? "down " : "up ") +
           std::to_string(static_cast<int>(key->code)) + "\n";
  }
  if (const auto* life = std::get_if<LifecycleEvent>(&event)) {
    return life->background ? "background\n" : "foreground\n";
  }
  if (const auto* credit = std::get_if<CreditEvent>(&event)) {
    return "credit " + std::to_string(credit->amount) + "\n";
  }
  // Reached by elimination: a new kind of event without its own branch above would be written as a
  // load.
  return "load\n";
}

std::string formatReplayFrame(const ReplayFrame& frame) {
  std::string out;
  // Events go before the frame line because they belong to the frame that follows them.
  for (const ReplayEvent& event : frame.events) out += formatReplayEvent(event);
  out += "frame " + doubleText(frame.dt);
  for (const std::int64_t reading : frame.readings) out += " " + std::to_string(reading);
  return out + "\n";
}

std::string formatReplayEnd(std::size_t frameCount) {
  return "end " + std::to_string(frameCount) + "\n";
}

std::string formatReplay(const Replay& replay) {
  std::string out = formatReplayHeader(replay);
  for (const ReplayFrame& frame : replay.frames) out += formatReplayFrame(frame);
  for (const ReplayEvent& event : replay.trailing) out += formatReplayEvent(event);
  return replay.ended ? out + formatReplayEnd(replay.frames.size()) : out;
}

}  // namespace replay

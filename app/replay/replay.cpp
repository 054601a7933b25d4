/*
 * Writes a recorded run as lines of text and reads such text back, checking it strictly. A replay
 * is a magic line, a header closed by "begin", then event and frame lines, and an "end" line with
 * the frame count. Events come before the frame they belong to, so the parser gathers them until a
 * frame line takes them; those left at the end become the trailing events. Writer and parser must
 * change together, since each relies on the other's word order. Parsing stops at the first bad
 * line and reports its number.
 */
#include "app/replay/replay.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/number_text.h"

namespace replay {
namespace {

using Code = engine::EventTouch::EventCode;

// The order must match the values of EventCode: the writer indexes this table with the code, and
// parseTouch casts the index back.
constexpr const char* kTouchCodeNames[] = {"began", "moved", "ended", "cancelled"};
constexpr std::int64_t kMicrosPerSecond = 1000000;
// The largest time step the director ever takes (a stall counts as this long).
constexpr double kMaxFrameSeconds = 0.25;

// Nine significant digits are enough for a float to read back as exactly the same value, so a
// replayed touch lands on the recorded point.
std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// A double needs seventeen digits for the same exact round trip; a rounded time step would let a
// replay drift from its recording.
std::string doubleText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The whole text as a number (the command line's rules: floating point too,
// where the standard library has no floating-point from_chars).
template <class Number>
std::optional<Number> number(std::string_view text) {
  return cli::parseNumber<Number>(text);
}

// Splits at spaces only, so a tab stays part of a word. Runs of spaces and spaces at either end
// yield no empty words. The results are views into the line and are valid only while its text
// lives.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start) out.push_back(line.substr(start, at - start));
  }
  return out;
}

engine::Error lineError(int line, const std::string& text) {
  return engine::Error{"line " + std::to_string(line) + ": " + text};
}

}  // namespace

// Adds a signed offset and keeps the microseconds within 0 to 999999. C++ division rounds toward
// zero, so a negative total needs the correction: origin 0 s with -1 micros gives seconds 0 and
// rest -1, which becomes -1 s and 999999.
engine::WallTime wallTimeAfter(engine::WallTime origin, std::int64_t micros) {
  const std::int64_t total = origin.seconds * kMicrosPerSecond + origin.microseconds + micros;
  std::int64_t seconds = total / kMicrosPerSecond;
  std::int64_t rest = total % kMicrosPerSecond;
  if (rest < 0) {
    rest += kMicrosPerSecond;
    --seconds;
  }
  return engine::WallTime{seconds, rest};
}

// The inverse of wallTimeAfter, negative when time lies before origin. From 10 s 900000 to 12 s
// 100000 it is 2000000 - 800000 = 1200000.
std::int64_t microsSince(engine::WallTime origin, engine::WallTime time) {
  return (time.seconds - origin.seconds) * kMicrosPerSecond +
         (time.microseconds - origin.microseconds);
}

// Seed and origin are required when the header is read back, so they are written unconditionally.
std::string formatReplayHeader(const Replay& replay) {
  std::string out = std::string(kReplayMagic) + " " + std::to_string(kReplayVersion) + "\n";
  out += "seed " + std::to_string(replay.seed) + "\n";
  out += std::string("music ") + (replay.hostMusic ? "on" : "off") + "\n";
  out += "origin " + std::to_string(replay.origin.seconds) + " " +
         std::to_string(replay.origin.microseconds) + "\n";
  // The type word lets the parser restore the same kind of value. A key must contain no space,
  // because the parser expects exactly four words on a store line.
  for (const auto& [key, value] : replay.store) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      out += "store " + key + " int " + std::to_string(*integer) + "\n";
    } else {
      out += "store " + key + " bool " + (std::get<bool>(value) ? "true" : "false") + "\n";
    }
  }
  out += "begin\n";
  return out;
}

// Tests the event's alternatives one by one, and whatever remains is written as "load". A new kind
// of event therefore needs its own branch before the last return, as well as one in parseEvent.
std::string formatReplayEvent(const ReplayEvent& event) {
  if (const auto* touch = std::get_if<TouchEvent>(&event)) {
    std::string out = std::string("touch ") + kTouchCodeNames[static_cast<int>(touch->code)];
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
  return "load\n";
}

std::string formatReplayFrame(const ReplayFrame& frame) {
  std::string out;
  // Events must precede their frame line: the parser gives a frame the events it read since the
  // previous one.
  for (const ReplayEvent& event : frame.events) out += formatReplayEvent(event);
  out += "frame " + doubleText(frame.dt);
  for (const std::int64_t reading : frame.readings) out += " " + std::to_string(reading);
  return out + "\n";
}

// The count lets the parser tell a complete replay from one that was cut short or lost frames.
std::string formatReplayEnd(std::size_t frameCount) {
  return "end " + std::to_string(frameCount) + "\n";
}

std::string formatReplay(const Replay& replay) {
  std::string out = formatReplayHeader(replay);
  for (const ReplayFrame& frame : replay.frames) out += formatReplayFrame(frame);
  // Events that came after the last frame have no frame line to follow them, so they stand
  // directly before the end line.
  for (const ReplayEvent& event : replay.trailing) out += formatReplayEvent(event);
  return out + formatReplayEnd(replay.frames.size());
}

namespace {

engine::Result<ReplayEvent> parseTouch(const std::vector<std::string_view>& w, int line) {
  TouchEvent touch;
  bool known = false;
  for (int code = 0; code < 4; ++code) {
    if (w.size() > 1 && w[1] == kTouchCodeNames[code]) {
      touch.code = static_cast<Code>(code);
      known = true;
    }
  }
  if (!known) return lineError(line, "touch: the phase is began, moved, ended or cancelled");
  // Two leading words, then three for each touch: 5 words make one touch and 8 make two, while 7
  // leave a remainder of 2 and are refused. At least one touch is required.
  if (w.size() < 5 || (w.size() - 2) % 3 != 0)
    return lineError(line, "touch: needs ID X Y for each touch");
  if ((w.size() - 2) / 3 > kMaxTouchesPerEvent)
    return lineError(line, "touch: more than " + std::to_string(kMaxTouchesPerEvent) + " touches");
  for (std::size_t i = 2; i + 2 < w.size(); i += 3) {
    const auto id = number<int>(w[i]);
    const auto x = number<float>(w[i + 1]);
    const auto y = number<float>(w[i + 2]);
    if (!id || *id < 0 || *id >= 1000)
      return lineError(line, "touch: \"" + std::string(w[i]) + "\" is not a touch id (0 to 999)");
    // The finiteness test is needed besides the range test, since comparisons with NaN are false
    // and would let it through.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y) || std::abs(*x) > 1e6f ||
        std::abs(*y) > 1e6f)
      return lineError(line, "touch: \"" + std::string(w[i + 1]) + " " + std::string(w[i + 2]) +
                                 "\" is not a point in design points");
    touch.points.push_back(engine::TouchPoint{*id, engine::Vec2(*x, *y)});
  }
  return ReplayEvent{std::move(touch)};
}

// An event line, nullopt when the line is something else.
std::optional<engine::Result<ReplayEvent>> parseEvent(const std::vector<std::string_view>& w,
                                                      int line) {
  // The caller must pass at least one word. The result has three outcomes: nullopt for a line that
  // is no event, an error for a malformed event, or the event itself. Only the first lets
  // parseReplay go on to try "frame" and "end".
  const std::string_view head = w[0];
  if (head == "touch") return parseTouch(w, line);
  if (head == "key") {
    // The word count is checked before w[2] is touched; a wrong count gives nullopt and ends in
    // the same error as a bad number.
    const auto code = w.size() == 3 ? number<int>(w[2]) : std::nullopt;
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up") || !code || *code < 0 || *code > 1000)
      return engine::Result<ReplayEvent>(lineError(line, "key: needs down|up and a key code"));
    return engine::Result<ReplayEvent>(
        ReplayEvent{KeyEvent{static_cast<engine::KeyCode>(*code), w[1] == "down"}});
  }
  if (head == "background" || head == "foreground") {
    if (w.size() != 1)
      return engine::Result<ReplayEvent>(lineError(line, std::string(head) + ": takes nothing"));
    return engine::Result<ReplayEvent>(ReplayEvent{LifecycleEvent{head == "background"}});
  }
  if (head == "credit") {
    // Negative amounts are accepted. One outside the 32-bit range fails to parse and is refused,
    // not wrapped.
    const auto amount = w.size() == 2 ? number<std::int32_t>(w[1]) : std::nullopt;
    if (!amount)
      return engine::Result<ReplayEvent>(lineError(line, "credit: needs a 32-bit amount"));
    return engine::Result<ReplayEvent>(ReplayEvent{CreditEvent{*amount}});
  }
  if (head == "load") {
    if (w.size() != 1) return engine::Result<ReplayEvent>(lineError(line, "load: takes nothing"));
    return engine::Result<ReplayEvent>(ReplayEvent{LoadEvent{}});
  }
  return std::nullopt;
}

// Applies one header line to out. Lines may come in any order, and a repeated seed, music or
// origin replaces the earlier one, while a repeated store key is an error. The two flags record
// what parseReplay demands at "begin"; music may be absent, which leaves the value out already
// had.
engine::Status parseHeaderLine(const std::vector<std::string_view>& w, int line, Replay& out,
                               bool& sawSeed, bool& sawOrigin) {
  const std::string_view head = w[0];
  if (head == "seed") {
    const auto seed = w.size() == 2 ? number<long>(w[1]) : std::nullopt;
    if (!seed) return lineError(line, "seed: needs an integer");
    out.seed = *seed;
    sawSeed = true;
  } else if (head == "music") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
      return lineError(line, "music: needs on or off");
    out.hostMusic = w[1] == "on";
  } else if (head == "origin") {
    const auto seconds = w.size() == 3 ? number<std::int64_t>(w[1]) : std::nullopt;
    const auto micros = w.size() == 3 ? number<std::int64_t>(w[2]) : std::nullopt;
    // Up to the year 9999: readings added to it stay far from overflowing.
    if (!seconds || !micros || *seconds < 0 || *seconds > 253402300799 || *micros < 0 ||
        *micros > 999999)
      return lineError(line, "origin: needs seconds and microseconds (0 to 999999)");
    out.origin = engine::WallTime{*seconds, *micros};
    sawOrigin = true;
  } else if (head == "store") {
    if (w.size() != 4 || (w[2] != "int" && w[2] != "bool"))
      return lineError(line, "store: needs KEY int|bool VALUE");
    // Checked before the insertion, so exactly kMaxSettingsEntries entries are still allowed.
    if (out.store.size() >= engine::kMaxSettingsEntries)
      return lineError(
          line, "store: more than " + std::to_string(engine::kMaxSettingsEntries) + " entries");
    const std::string key(w[1]);
    if (out.store.contains(key)) return lineError(line, "store: \"" + key + "\" comes twice");
    if (w[2] == "int") {
      const auto value = number<std::int32_t>(w[3]);
      if (!value)
        return lineError(line, "store: \"" + std::string(w[3]) + "\" is not a 32-bit integer");
      out.store.emplace(key, *value);
    } else {
      if (w[3] != "true" && w[3] != "false")
        return lineError(line, "store: a bool is true or false");
      out.store.emplace(key, w[3] == "true");
    }
  } else {
    return lineError(line, "\"" + std::string(head) + "\" does not belong in the header");
  }
  return engine::Done{};
}

engine::Result<ReplayFrame> parseFrame(const std::vector<std::string_view>& w, int line) {
  ReplayFrame frame;
  // Kept from the text being read; formatReplayFrame does not write it.
  frame.line = line;
  const auto dt = w.size() >= 2 ? number<double>(w[1]) : std::nullopt;
  // A line without a time step also ends here, so w has at least two words below and w.size() - 2
  // cannot wrap around.
  if (!dt || !std::isfinite(*dt) || *dt < 0.0 || *dt > kMaxFrameSeconds)
    return lineError(line, "frame: the time step is a number of seconds from 0 to 0.25");
  frame.dt = *dt;
  if (w.size() - 2 > kMaxReadingsPerFrame)
    return lineError(
        line, "frame: more than " + std::to_string(kMaxReadingsPerFrame) + " clock readings");
  // A day either side of the origin: a clock jump beyond that is damage.
  constexpr std::int64_t kMostMicros = std::int64_t{86400} * 1000000 * 366;
  for (std::size_t i = 2; i < w.size(); ++i) {
    const auto reading = number<std::int64_t>(w[i]);
    // Readings may be negative, as a clock can be set back. The limit works out at 366 days, or
    // 31622400000000 microseconds, either way.
    if (!reading || *reading < -kMostMicros || *reading > kMostMicros)
      return lineError(line, "frame: \"" + std::string(w[i]) + "\" is not a clock reading");
    frame.readings.push_back(*reading);
  }
  return frame;
}

}  // namespace

// Goes through the text once, line by line, in the stages first line, header, body and after the
// end. For example, "touch began 0 1 2", "frame 0.016 5", "key up 7", "end 1" in the body give one
// frame holding the touch and its reading 5, with the key release as a trailing event.
engine::Result<Replay> parseReplay(std::string_view text) {
  if (text.size() > kMaxReplayBytes)
    return engine::Error{"the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes"};
  // A replay edited in an editor that marks UTF-8 text is still a replay.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Replay out;
  bool inHeader = true;
  bool sawSeed = false;
  bool sawOrigin = false;
  bool ended = false;
  std::vector<ReplayEvent> pending;
  int line = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its newline. A final newline starts no further line, because at then
    // equals the text's size.
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (content.size() > kMaxReplayLineBytes)
      return lineError(line, "longer than " + std::to_string(kMaxReplayLineBytes) + " bytes");
    // Accepts Windows line ends. The length limit above still counts this character.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (ended) {
      // Only blank lines may follow the end line; even a comment is refused there.
      if (words(content).empty()) continue;
      return lineError(line, "comes after the end line");
    }
    // Handled before comments and blank lines are skipped, so the magic has to be on the very
    // first line.
    if (line == 1) {
      const auto w = words(content);
      const auto version = w.size() == 3 ? number<int>(w[2]) : std::nullopt;
      // The magic itself is two words, with the version as the third. Rejoining them with one
      // space tolerates extra spaces between them.
      if (w.size() != 3 || std::string(w[0]) + " " + std::string(w[1]) != kReplayMagic || !version)
        return lineError(line, "not a replay (it starts \"" + std::string(kReplayMagic) + " N\")");
      if (*version != kReplayVersion)
        return lineError(line, "replay version " + std::to_string(*version) +
                                   " is not supported (this game reads version " +
                                   std::to_string(kReplayVersion) + ")");
      continue;
    }
    const auto w = words(content);
    // The emptiness test must come first: front() needs a word that exists, and the parsers below
    // read w[0] unchecked.
    if (w.empty() || w[0].front() == '#') continue;
    if (inHeader) {
      if (w[0] == "begin") {
        if (w.size() != 1) return lineError(line, "begin: takes nothing");
        if (!sawSeed) return lineError(line, "the header has no seed");
        if (!sawOrigin) return lineError(line, "the header has no origin");
        inHeader = false;
        continue;
      }
      if (auto header = parseHeaderLine(w, line, out, sawSeed, sawOrigin); !header)
        return engine::Error{header.error()};
      continue;
    }
    // Two layers to test: the optional says whether the line is an event at all, the result inside
    // whether it is well formed.
    if (auto event = parseEvent(w, line)) {
      if (!*event) return engine::Error{event->error()};
      pending.push_back(std::move(*event).value());
      continue;
    }
    if (w[0] == "frame") {
      auto frame = parseFrame(w, line);
      if (!frame) return engine::Error{frame.error()};
      frame->events = std::move(pending);
      // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
      // before the next frame's events are gathered.
      pending.clear();
      out.frames.push_back(std::move(frame).value());
      continue;
    }
    if (w[0] == "end") {
      const auto count = w.size() == 2 ? number<std::size_t>(w[1]) : std::nullopt;
      if (!count) return lineError(line, "end: needs the number of frames");
      // Catches frame lines that were removed or added in the middle, which the presence of an end
      // line alone would not show.
      if (*count != out.frames.size())
        return lineError(line, "end: says " + std::to_string(*count) + " frames, the replay has " +
                                   std::to_string(out.frames.size()));
      out.trailing = std::move(pending);
      ended = true;
      continue;
    }
    return lineError(line, "\"" + std::string(w[0]) + "\" is not a replay line");
  }
  // Reached with no text at all or with nothing but a byte order mark, since any other text counts
  // at least one line.
  if (line == 0) return engine::Error{"line 1: the replay is empty"};
  // Also covers a header that never reached "begin", because the end line is recognised only after
  // it.
  if (!ended) return lineError(line, "the replay stops here without its end line (cut short?)");
  return out;
}

}  // namespace replay

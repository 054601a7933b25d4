/*
 * Turns replay text into a header and a stream of frames, pulling bytes from a Source callback
 * that hides whether they come from a file or from memory. nextLine() cuts the buffered bytes into
 * lines, words() cuts a line at spaces, and the parse functions check the words and build values
 * from them. Opening consumes everything up to the begin line, so next() carries on from the same
 * buffer and line count. Events collect in pending_ until a frame line claims them. A malformed
 * line gives an error, while a replay that stops after its begin line ends normally with ended_
 * still false.
 */
#include "app/replay/replay_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/number_text.h"

namespace replay {
namespace {

using Code = engine::EventTouch::EventCode;

// How much of the source is read at a time.
constexpr std::size_t kChunkBytes = 64 * 1024;
// An editor may begin a text file with a UTF-8 byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The whole text as a number (the command line's rules: floating point too,
// where the standard library has no floating-point from_chars).
template <class Number>
std::optional<Number> number(std::string_view text) {
  return cli::parseNumber<Number>(text);
}

// Splits at spaces only, so a tab stays inside its word. Runs of spaces give no empty words:
// "frame  0.01" gives two. The words are views into `line` and last no longer than its bytes.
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

engine::Result<ReplayEvent> parseTouch(const std::vector<std::string_view>& w, int line) {
  TouchEvent touch;
  bool known = false;
  // The index doubles as the event code, so kTouchPhaseNames must list the phases in the numeric
  // order of EventCode.
  for (int code = 0; code < 4; ++code) {
    if (w.size() > 1 && w[1] == kTouchPhaseNames[code]) {
      touch.code = static_cast<Code>(code);
      known = true;
    }
  }
  if (!known) return lineError(line, "touch: the phase is began, moved, ended or cancelled");
  // Two words come before the triples: "touch began 0 10 20 1 30 40" has 8 words, and (8 - 2) / 3
  // gives 2 touches. At least one touch is required.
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
    // NaN would pass the size comparisons, since comparing with it is false, so finiteness is
    // tested separately.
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
  const std::string_view head = w[0];
  if (head == "touch") return parseTouch(w, line);
  if (head == "key") {
    // The count is tested before w[2] is read, and again first in the condition below, so a short
    // line never indexes past its words.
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
    const auto amount = w.size() == 2 ? number<std::int32_t>(w[1]) : std::nullopt;
    if (!amount)
      return engine::Result<ReplayEvent>(lineError(line, "credit: needs a 32-bit amount"));
    return engine::Result<ReplayEvent>(ReplayEvent{CreditEvent{*amount}});
  }
  if (head == "load") {
    if (w.size() != 1) return engine::Result<ReplayEvent>(lineError(line, "load: takes nothing"));
    return engine::Result<ReplayEvent>(ReplayEvent{LoadEvent{}});
  }
  // Not an error yet: next() goes on to try the line as a frame and only then refuses it.
  return std::nullopt;
}

// Applies one header line to `out`. The two flags tell readHeader() that the required seed and
// origin were there; music and store may be absent, leaving what `out` already holds. A repeated
// seed, music or origin replaces the earlier one, while a repeated store key is refused.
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
    // Tested before the insertion, so exactly kMaxSettingsEntries entries are accepted and the
    // next one is refused.
    if (out.store.size() >= engine::kMaxSettingsEntries)
      return lineError(
          line, "store: more than " + std::to_string(engine::kMaxSettingsEntries) + " entries");
    const std::string key(w[1]);
    if (out.store.contains(key)) return lineError(line, "store: \"" + key + "\" comes twice");
    if (w[2] == "int") {
      const auto value = number<std::int32_t>(w[3]);
      if (!value)
        return lineError(line, "store: \"" + std::string(w[3]) + "\" is not a 32-bit integer");
      // The value goes in as a 32-bit integer here and as a bool below, so the type named on the
      // line decides the type stored.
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

// Reads "frame DT READING...": "frame 0.016 100 250" gives a step of 0.016 and the readings 100
// and 250, in that order. The events stay empty here, as next() moves them in.
engine::Result<ReplayFrame> parseFrame(const std::vector<std::string_view>& w, int line) {
  ReplayFrame frame;
  frame.line = line;
  const auto dt = w.size() >= 2 ? number<double>(w[1]) : std::nullopt;
  if (!dt || !std::isfinite(*dt) || *dt < 0.0 || *dt > kMaxFrameSeconds)
    return lineError(line, "frame: the time step is a number of seconds from 0 to 0.25");
  frame.dt = *dt;
  // The time step check has already refused lines of fewer than two words, so this unsigned
  // subtraction cannot wrap around.
  if (w.size() - 2 > kMaxReadingsPerFrame)
    return lineError(
        line, "frame: more than " + std::to_string(kMaxReadingsPerFrame) + " clock readings");
  // A day either side of the origin: a clock jump beyond that is damage.
  constexpr std::int64_t kMostMicros = std::int64_t{86400} * 1000000 * 366;
  for (std::size_t i = 2; i < w.size(); ++i) {
    const auto reading = number<std::int64_t>(w[i]);
    if (!reading || *reading < -kMostMicros || *reading > kMostMicros)
      return lineError(line, "frame: \"" + std::string(w[i]) + "\" is not a clock reading");
    frame.readings.push_back(*reading);
  }
  return frame;
}

}  // namespace

engine::Result<std::unique_ptr<ReplayReader>> ReplayReader::open(Source source) {
  // The constructor is private, so std::make_unique could not call it. The pointer owns the reader
  // from here on, and a header that fails destroys it together with its source.
  std::unique_ptr<ReplayReader> reader(new ReplayReader(std::move(source)));
  if (engine::Status read = reader->readHeader(); !read) return engine::Error{read.error()};
  return reader;
}

engine::Result<std::unique_ptr<ReplayReader>> ReplayReader::openFile(const std::string& file) {
  // std::function needs a callable that can be copied, so the handle is shared: the file closes
  // when the last copy of the source goes. The deleter tests for null because a shared_ptr made
  // from a null pointer with a deleter still calls it, and fclose must not be given null.
  std::shared_ptr<std::FILE> in(std::fopen(file.c_str(), "rb"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  if (!in) return engine::Error{std::string("cannot open: ") + std::strerror(errno)};
  return open([in](char* into, std::size_t size) -> engine::Result<std::size_t> {
    const std::size_t got = std::fread(into, 1, size, in.get());
    // A short count alone does not tell the end of the file from a failure. Bytes read before a
    // failure are passed on, and only an empty read with the error flag set is reported.
    if (got == 0 && std::ferror(in.get()))
      return engine::Error{std::string("cannot read: ") + std::strerror(errno)};
    return got;
  });
}

engine::Result<std::unique_ptr<ReplayReader>> ReplayReader::openText(std::string_view text) {
  // The captured view is the reading position, which is why the lambda is mutable. With chunks of
  // 65536 bytes, a text of 70000 gives 65536, then 4464, then 0, which means no more.
  return open([text](char* into, std::size_t size) mutable -> engine::Result<std::size_t> {
    const std::size_t got = std::min(size, text.size());
    std::memcpy(into, text.data(), got);
    text.remove_prefix(got);
    return got;
  });
}

// Gives a view into buffer_, valid only until the next call, which may erase or move those bytes.
// `terminated` is set only when a line is given: "a\nb" gives "a" with true, then "b" with false,
// then nullopt. "a\n" gives a single line, with no empty one after it.
engine::Result<std::optional<std::string_view>> ReplayReader::nextLine(bool& terminated) {
  for (;;) {
    // Bytes before `scanned_` were searched already (a line read in many chunks).
    const std::size_t end = buffer_.find('\n', std::max(at_, scanned_));
    // Without a line end, everything buffered has been searched. After a hit the mark returns to
    // 0, so that the next search starts at at_.
    scanned_ = end == std::string::npos ? buffer_.size() : 0;
    const std::size_t length = (end == std::string::npos ? buffer_.size() : end) - at_;
    // The length of an unfinished line counts too, so input without line ends is refused here
    // before it can fill the memory. line_ counts the lines already given, hence the + 1.
    if (length > kMaxReplayLineBytes)
      return lineError(line_ + 1, "longer than " + std::to_string(kMaxReplayLineBytes) + " bytes");
    if (end != std::string::npos || (sourceDone_ && at_ < buffer_.size())) {
      std::string_view content(buffer_.data() + at_, length);
      terminated = end != std::string::npos;
      at_ += length + (terminated ? 1 : 0);
      ++line_;
      // Lines ending in "\r\n" are accepted. at_ has already moved by the full length, so
      // shortening the view does not disturb the position.
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      return std::optional<std::string_view>(content);
    }
    if (sourceDone_) return std::optional<std::string_view>();
    // Only the unfinished line stays: the buffer holds at most a line and a chunk.
    buffer_.erase(0, at_);
    // Reached only when no line end was found, so scanned_ is the old buffer size and at least
    // at_: the difference cannot go below zero.
    scanned_ -= at_;
    at_ = 0;
    const std::size_t kept = buffer_.size();
    // The buffer grows by a chunk for the source to fill, then shrinks to what really arrived, so
    // no unfilled bytes are ever searched.
    buffer_.resize(kept + kChunkBytes);
    engine::Result<std::size_t> got = source_(buffer_.data() + kept, kChunkBytes);
    if (!got) return engine::Error{got.error()};
    buffer_.resize(kept + *got);
    bytes_ += *got;
    if (bytes_ > kMaxReplayBytes)
      return engine::Error{"the replay is larger than " + std::to_string(kMaxReplayBytes) +
                           " bytes"};
    // Only an empty read ends the source; a short one does not. The loop then runs once more to
    // give a last line that has no line end.
    if (*got == 0) sourceDone_ = true;
  }
}

// Consumes lines up to and including "begin", leaving at_ at the first line after it for next().
// The first line must be the magic and version, so blank lines and # comments are skipped only
// from the second line on.
engine::Status ReplayReader::readHeader() {
  bool sawSeed = false;
  bool sawOrigin = false;
  for (;;) {
    bool terminated = true;
    auto next = nextLine(terminated);
    if (!next) return engine::Error{next.error()};
    if (!*next) {
      if (line_ == 0) return engine::Error{"line 1: the replay is empty"};
      return lineError(line_, "the replay stops before its begin line (cut short?)");
    }
    std::string_view content = **next;
    if (line_ == 1) {
      // The mark would otherwise stick to the first word and make the magic comparison fail.
      if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
      const auto w = words(content);
      const auto version = w.size() == 3 ? number<int>(w[2]) : std::nullopt;
      // The first two words are joined with one space before comparing, so extra spaces between
      // them do not matter.
      if (w.size() != 3 || std::string(w[0]) + " " + std::string(w[1]) != kReplayMagic || !version)
        return lineError(line_, "not a replay (it starts \"" + std::string(kReplayMagic) + " N\")");
      if (*version != kReplayVersion)
        return lineError(line_, "replay version " + std::to_string(*version) +
                                    " is not supported (this game reads version " +
                                    std::to_string(kReplayVersion) + ")");
      continue;
    }
    // A cut may have fallen inside this line ("beg" of "begin").
    if (!terminated) return lineError(line_, "the replay stops before its begin line (cut short?)");
    const auto w = words(content);
    if (w.empty() || w[0].front() == '#') continue;
    if (w[0] == "begin") {
      if (w.size() != 1) return lineError(line_, "begin: takes nothing");
      if (!sawSeed) return lineError(line_, "the header has no seed");
      if (!sawOrigin) return lineError(line_, "the header has no origin");
      return engine::Done{};
    }
    if (auto header = parseHeaderLine(w, line_, header_, sawSeed, sawOrigin); !header)
      return header;
  }
}

// Reads lines until one completes a frame. Event lines gather in pending_ and move into the frame
// line that follows them, so an event belongs to the frame below it. Once the replay has run out,
// finished_ makes further calls give nullopt without reading.
engine::Result<std::optional<ReplayFrame>> ReplayReader::next() {
  using Next = engine::Result<std::optional<ReplayFrame>>;
  while (!finished_) {
    bool terminated = true;
    auto next = nextLine(terminated);
    if (!next) return engine::Error{next.error()};
    if (!*next) {
      // No end line: the events after the last whole frame never ran in one.
      pending_.clear();
      finished_ = true;
      break;
    }
    const auto w = words(**next);
    // The end line does not stop the reading: the rest of the source is read as well, so that text
    // after it is an error. Blank lines may follow, but # comments may not.
    if (ended_) {
      if (w.empty()) continue;
      return lineError(line_, "comes after the end line");
    }
    if (w.empty() || w[0].front() == '#') continue;
    if (w[0] == "end") {
      const auto count = w.size() == 2 ? number<std::size_t>(w[1]) : std::nullopt;
      if (terminated && !count) return lineError(line_, "end: needs the number of frames");
      if (terminated && *count != frames_)
        return lineError(line_, "end: says " + std::to_string(*count) + " frames, the replay has " +
                                    std::to_string(frames_));
      // A cut end line counts only if its number matches. After 12 frames, an unterminated "end
      // 12" is accepted, while "end 1" falls through and is dropped as a cut line.
      if (count && *count == frames_) {
        trailing_ = std::move(pending_);
        // A moved-from vector has no guaranteed content, so it is cleared before it is used again.
        pending_.clear();
        ended_ = true;
        continue;
      }
    }
    // A last line without its line end may be cut anywhere ("frame 0.01 12"
    // of "frame 0.01 1234"): only a whole end line is taken from it.
    if (!terminated) continue;
    if (auto event = parseEvent(w, line_)) {
      // The outer optional said that this is an event line; the inner result says whether it was
      // well formed.
      if (!*event) return engine::Error{event->error()};
      pending_.push_back(std::move(*event).value());
      continue;
    }
    if (w[0] == "frame") {
      auto frame = parseFrame(w, line_);
      if (!frame) return engine::Error{frame.error()};
      frame->events = std::move(pending_);
      pending_.clear();
      // Counted before the frame is given, so framesRead() includes it and the end line is
      // compared with all the frames.
      ++frames_;
      lastFrameLine_ = line_;
      return Next(std::optional<ReplayFrame>(std::move(frame).value()));
    }
    return lineError(line_, "\"" + std::string(w[0]) + "\" is not a replay line");
  }
  return Next(std::optional<ReplayFrame>());
}

// Collects the whole replay in memory. An error at any line discards the frames read before it.
engine::Result<Replay> parseReplay(std::string_view text) {
  auto reader = ReplayReader::openText(text);
  if (!reader) return engine::Error{reader.error()};
  Replay out = (*reader)->header();
  for (;;) {
    auto frame = (*reader)->next();
    if (!frame) return engine::Error{frame.error()};
    if (!*frame) break;
    out.frames.push_back(std::move(**frame));
  }
  // Read only after the loop, because trailing_ and ended_ are set by the last call of next(), the
  // one that gives nullopt.
  out.trailing = (*reader)->trailing();
  out.ended = (*reader)->ended();
  return out;
}

// Reads the file twice. The first pass parses each frame and throws it away, keeping just the
// totals; its reader closes at the end of the inner block, before the second one opens the file
// and stops after the header.
engine::Result<CheckedReplay> openCheckedReplay(const std::string& file) {
  CheckedReplay out;
  {
    auto reader = ReplayReader::openFile(file);
    if (!reader) return engine::Error{reader.error()};
    for (;;) {
      auto frame = (*reader)->next();
      if (!frame) return engine::Error{frame.error()};
      if (!*frame) break;
    }
    out.frameCount = (*reader)->framesRead();
    out.ended = (*reader)->ended();
    out.lastFrameLine = (*reader)->lastFrameLine();
  }
  auto reader = ReplayReader::openFile(file);
  if (!reader) return engine::Error{reader.error()};
  out.reader = std::move(reader).value();
  return out;
}

}  // namespace replay

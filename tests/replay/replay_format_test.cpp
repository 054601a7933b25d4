/*
 * Checks the replay text format against one 19-line sample: parsing into a Replay, formatting back
 * to text, and reading the same text in chunks. The tests derive their inputs from the sample by
 * swapping a numbered line or cutting it at a piece of its text, so adding, removing or rewording
 * a sample line shifts the expected line numbers, event indices and cut points throughout. Faults
 * must come back as errors that start with the line number, while a text that merely stops early
 * after its header must still parse, with its unfinished tail dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/replay/replay_reader.h"

namespace replay {
namespace {

// A small replay with every kind of line: two frames, the first after the
// launch's input, the second with a credit, a load and a trip to the
// background, and a touch after the last frame.
const std::string kReplay =
    "pocket-brawl replay 1\n"
    "seed -42\n"
    "music off\n"
    "origin 1767225600 250000\n"
    "store areHeroUnlock1 bool true\n"
    "store coinsNumber int 500\n"
    "begin\n"
    "touch began 0 150 150\n"
    "key down 6\n"
    "frame 0 100\n"
    "touch moved 0 250.5 150.25 1 10 20\n"
    "key up 6\n"
    "background\n"
    "foreground\n"
    "credit 300\n"
    "load\n"
    "frame 0.016666999999999998 16767 16800\n"
    "touch ended 0 250.5 150.25\n"
    "end 2\n";

// Parses the sample, checks the fields, then formats the result and compares it with the source.
// The final comparison is byte for byte, so the sample has to be spelled just as formatReplay
// spells it, down to the digits of the time step.
TEST(ReplayFormat, ReadsEveryLineAndWritesTheSameText) {
  const auto read = parseReplay(kReplay);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->seed, -42);
  EXPECT_FALSE(read->hostMusic);
  EXPECT_EQ(read->origin.seconds, 1767225600);
  EXPECT_EQ(read->origin.microseconds, 250000);
  ASSERT_EQ(read->store.size(), 2u);
  EXPECT_EQ(std::get<std::int32_t>(read->store.at("coinsNumber")), 500);
  ASSERT_EQ(read->frames.size(), 2u);
  EXPECT_EQ(read->frames[0].events.size(), 2u);
  EXPECT_EQ(read->frames[0].readings, std::vector<std::int64_t>{100});
  EXPECT_EQ(read->frames[0].line, 10);
  const ReplayFrame& second = read->frames[1];
  EXPECT_EQ(second.dt, 0.016666999999999998);
  // A frame owns the events written above its line, back to the previous frame. Here they are
  // touch, key, background, foreground, credit and load, in that order, which is what the indices
  // below rely on.
  ASSERT_EQ(second.events.size(), 6u);
  const auto& moved = std::get<TouchEvent>(second.events[0]);
  EXPECT_EQ(moved.code, engine::EventTouch::EventCode::Moved);
  ASSERT_EQ(moved.points.size(), 2u);
  // Exact comparison works because 250.5 and 150.25 have exact float values; a coordinate such as
  // 0.1 would need more care.
  EXPECT_EQ(moved.points[0].location, engine::Vec2(250.5f, 150.25f));
  EXPECT_EQ(moved.points[1].id, 1);
  EXPECT_FALSE(std::get<KeyEvent>(second.events[1]).pressed);
  EXPECT_TRUE(std::get<LifecycleEvent>(second.events[2]).background);
  EXPECT_EQ(std::get<CreditEvent>(second.events[4]).amount, 300);
  EXPECT_TRUE(std::holds_alternative<LoadEvent>(second.events[5]));
  // The last touch has no frame line after it to belong to, so it is kept apart from the frames.
  EXPECT_EQ(read->trailing.size(), 1u);
  // What the recorder writes is what the reader reads, to the byte.
  EXPECT_EQ(formatReplay(*read), kReplay);
}

TEST(ReplayFormat, AByteOrderMarkBeforeTheFirstLineIsAccepted) {
  const auto read = parseReplay("\xEF\xBB\xBF" + kReplay);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->seed, -42);
  // The mark is skipped, not stored: the text written back starts directly with the first line.
  EXPECT_EQ(formatReplay(*read), kReplay);
}

// `line` of kReplay (1-based) replaced by `text` ("" drops it).
std::string withLine(int line, const std::string& text) {
  std::string out;
  int at = 1;
  std::size_t start = 0;
  while (start < kReplay.size()) {
    // Relies on each line of kReplay ending in a newline. Without the last one, find would give
    // npos, end + 1 would wrap to 0 and the loop would start over for good.
    const std::size_t end = kReplay.find('\n', start);
    if (at != line) {
      out += kReplay.substr(start, end + 1 - start);
    } else if (!text.empty()) {
      out += text + "\n";
    }
    start = end + 1;
    // Counts lines of the original text, dropped ones included, so `line` means the same whatever
    // the replacement.
    ++at;
  }
  return out;
}

TEST(ReplayFormat, DamagedReplaysAreRefusedNamingTheLine) {
  const struct {
    const char* label;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "line 1: the replay is empty"},
      {"not a replay", withLine(1, "hello"), "line 1: not a replay"},
      {"a later version", withLine(1, "pocket-brawl replay 2"),
       "line 1: replay version 2 is not supported (this game reads version 1)"},
      {"cut in the header", kReplay.substr(0, kReplay.find("begin") + 3),
       "line 7: the replay stops before its begin line"},
      {"a damaged frame where a cut replay stops",
       kReplay.substr(0, kReplay.find("frame 0.0166")) + "frame 0.01 16x\n",
       "line 17: frame: \"16x\" is not a clock reading"},
      {"no seed", withLine(2, ""), "line 6: the header has no seed"},
      {"no origin", withLine(4, ""), "line 6: the header has no origin"},
      {"seed not a number", withLine(2, "seed 12x"), "line 2: seed: needs an integer"},
      {"music neither on nor off", withLine(3, "music loud"), "line 3: music: needs on or off"},
      {"origin microseconds", withLine(4, "origin 1767225600 1000000"), "line 4: origin"},
      {"store value too big", withLine(6, "store coinsNumber int 4294967296"),
       "line 6: store: \"4294967296\" is not a 32-bit integer"},
      {"store key twice", withLine(6, "store areHeroUnlock1 bool false"),
       "line 6: store: \"areHeroUnlock1\" comes twice"},
      {"a frame in the header", withLine(5, "frame 0"),
       "line 5: \"frame\" does not belong in the header"},
      {"touch phase", withLine(8, "touch pressed 0 1 2"), "line 8: touch: the phase is"},
      {"touch without its point", withLine(8, "touch began 0 150"),
       "line 8: touch: needs ID X Y for each touch"},
      {"touch not a number", withLine(8, "touch began 0 nan 150"),
       "line 8: touch: \"nan 150\" is not a point"},
      {"touch far away", withLine(8, "touch began 0 1e30 150"), "line 8: touch:"},
      {"touch id", withLine(8, "touch began -1 1 2"), "line 8: touch: \"-1\" is not a touch id"},
      {"key", withLine(9, "key sideways 6"), "line 9: key: needs down|up and a key code"},
      {"credit", withLine(15, "credit lots"), "line 15: credit: needs a 32-bit amount"},
      {"a negative time step", withLine(10, "frame -0.1 100"), "line 10: frame: the time step"},
      {"a stall longer than the director takes", withLine(10, "frame 0.3 100"),
       "line 10: frame: the time step"},
      {"a reading", withLine(10, "frame 0 1.5"), "line 10: frame: \"1.5\" is not a clock reading"},
      {"an unknown line", withLine(13, "jump"), "line 13: \"jump\" is not a replay line"},
      {"frames miscounted", withLine(19, "end 3"), "line 19: end: says 3 frames, the replay has 2"},
      {"after the end", kReplay + "frame 0 1\n", "line 20: comes after the end line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto read = parseReplay(c.text);
    ASSERT_FALSE(read);
    // rfind with position 0 can match only at the start, so this is a prefix test; the line number
    // must come first in the message.
    EXPECT_EQ(read.error().rfind(c.error, 0), 0u) << read.error();
  }
}

// A crash or a cut copy leaves a replay without its end line: it plays to
// its last whole frame, whatever came after it dropped.
TEST(ReplayFormat, AReplayWithoutItsEndLineEndsAtItsLastWholeFrame) {
  // Adding 4 to this keeps "end " without its count, which does not pass for an end line.
  const std::size_t endLine = kReplay.find("end 2");
  const struct {
    const char* label;
    std::string text;
    std::size_t frames;
    bool ended;
    // Events after the last frame count only when the end line is there: cut inside "end 2", the
    // text still holds the whole "touch ended" line, yet 0 are expected.
    std::size_t trailing;
  } cases[] = {
      {"whole", kReplay, 2, true, 1},
      {"the end line without its line end", kReplay.substr(0, kReplay.size() - 1), 2, true, 1},
      {"cut inside the end line", kReplay.substr(0, endLine + 4), 2, false, 0},
      {"cut before the events after the last frame", kReplay.substr(0, kReplay.find("touch ended")),
       2, false, 0},
      {"cut among a frame's events", kReplay.substr(0, kReplay.find("key up")), 1, false, 0},
      // "frame 0.016… 16767 168" would read as a frame with a wrong reading.
      {"cut inside a frame's line", kReplay.substr(0, kReplay.find("16800") + 3), 1, false, 0},
      {"cut inside the first frame's line", kReplay.substr(0, kReplay.find("frame 0 100") + 8), 0,
       false, 0},
      {"cut just after the header", kReplay.substr(0, kReplay.find("touch began")), 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto read = parseReplay(c.text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->frames.size(), c.frames);
    EXPECT_EQ(read->ended, c.ended);
    EXPECT_EQ(read->trailing.size(), c.trailing);
    // Both readings must survive whole wherever the second frame is kept; the cases with fewer
    // frames have no frames[1] to look at.
    if (c.frames == 2) {
      EXPECT_EQ(read->frames[1].readings, (std::vector<std::int64_t>{16767, 16800}));
    }
    // Written back, it reads as the same frames, still without an end line.
    const auto again = parseReplay(formatReplay(*read));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->frames.size(), c.frames);
    // Formatting must not supply a missing end line, or a cut replay would pass for a complete one
    // once saved again.
    EXPECT_EQ(again->ended, c.ended);
  }
}

// Read as a stream whose chunks end anywhere (inside a word, between "\r"
// and "\n", inside the byte-order mark), a replay reads as it does whole.
TEST(ReplayFormat, AStreamReadsTheSameWhereverItsChunksEnd) {
  std::string crlf = "\xEF\xBB\xBF";
  for (const char c : kReplay) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Size 1 parts every "\r" from its "\n", size 2 splits the three-byte mark, and size 7 takes the
  // mark plus "pock", ending inside the first word.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    SCOPED_TRACE(chunk);
    std::string_view rest = crlf;
    auto reader = ReplayReader::open([&rest, chunk](char* into, std::size_t size) {
      // Never more than the reader's buffer holds or the text has left. Once the text is used up
      // this gives 0, which tells the reader that the input is over.
      const std::size_t got = std::min({chunk, size, rest.size()});
      std::copy_n(rest.data(), got, into);
      rest.remove_prefix(got);
      return engine::Result<std::size_t>(got);
    });
    ASSERT_TRUE(reader) << reader.error();
    Replay read = (*reader)->header();
    for (;;) {
      auto frame = (*reader)->next();
      ASSERT_TRUE(frame) << frame.error();
      // Two layers: the outer result fails on a damaged line, the inner value is empty when there
      // are no more frames.
      if (!*frame) break;
      read.frames.push_back(std::move(**frame));
    }
    // Asked for after the loop, because these events stand below the last frame and are reached
    // only when next() has run to the end.
    read.trailing = (*reader)->trailing();
    EXPECT_TRUE((*reader)->ended());
    EXPECT_EQ((*reader)->lastFrameLine(), 17);
    // The source had a mark and "\r\n" line ends; neither may show up in what is written back.
    EXPECT_EQ(formatReplay(read), kReplay);
  }
}

TEST(ReplayFormat, ALongLineOrTooManyTouchesIsRefused) {
  std::string many = "touch began";
  // Ids 0 to 32 make 33 well-formed touches, one over the limit, so the count alone is at fault.
  for (int i = 0; i < 33; ++i) many += " " + std::to_string(i) + " 1 1";
  auto read = parseReplay(withLine(8, many));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "line 8: touch: more than 32 touches");

  // The touch itself is valid and 17 characters long; the spaces bring the line to 70017, past the
  // 65536 limit, so length is the sole reason to refuse it.
  read = parseReplay(withLine(8, "touch began 0 1 1" + std::string(70000, ' ')));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "line 8: longer than 65536 bytes");
}

}  // namespace
}  // namespace replay

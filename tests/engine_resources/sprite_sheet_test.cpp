/*
 * Checks readSpriteSheet, which turns a plist into a list of named frames plus facts about the
 * texture. Formats 0 to 3 spell the same information with different keys, so one pair of frames is
 * written in each of them and must come out alike. Documents are put together from a frames part
 * and a metadata part by sheet() and meta(), which lets a case damage one and keep the other
 * valid. Further tests cover aliases, absent metadata and the wording of errors.
 */
#include <gtest/gtest.h>

#include "engine/resources/plist_reader.h"
#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// Both arguments are the inside of a <dict>, that is, a run of key and value pairs. Either may be
// empty, which leaves an empty dictionary rather than a missing one.
std::string sheet(const std::string& frames, const std::string& metadata) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>frames</key><dict>" +
         frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// The size of 256 x 128 sets the bounds that frames are checked against, so the rectangles in the
// cases below are chosen around these two numbers.
std::string meta(int format) {
  return "<key>format</key><integer>" + std::to_string(format) +
         "</integer><key>textureFileName</key><string>hero1.pvr.ccz</string>"
         "<key>size</key><string>{256,128}</string>";
}

// The same two frames, "a.png" upright and trimmed, "b.png" rotated (where the format can say so).
const struct {
  // Format 0 gives each coordinate a number of its own, while 1 and 2 pack them into brace strings
  // under "frame". Format 3 uses brace strings too, under names such as "textureRect" and
  // "spriteSourceSize". The format 2 entry also has spaces inside its braces, which the reader
  // must accept.
  int format;
  std::string frames;
} kSheets[] = {
    {0,
     "<key>a.png</key><dict><key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
     "<key>width</key><integer>30</integer><key>height</key><integer>20</integer>"
     "<key>offsetX</key><real>1.5</real><key>offsetY</key><integer>-2</integer>"
     "<key>originalWidth</key><integer>34</integer><key>originalHeight</key><integer>26</integer>"
     "</dict>"
     "<key>b.png</key><dict><key>x</key><integer>40</integer><key>y</key><integer>0</integer>"
     "<key>width</key><integer>10</integer><key>height</key><integer>50</integer></dict>"},
    {1,
     "<key>a.png</key><dict><key>frame</key><string>{{2,4},{30,20}}</string>"
     "<key>offset</key><string>{1.5,-2}</string><key>sourceSize</key><string>{34,26}</string>"
     "<key>sourceColorRect</key><string>{{0,1},{30,20}}</string></dict>"
     "<key>b.png</key><dict><key>frame</key><string>{{40,0},{10,50}}</string></dict>"},
    {2,
     "<key>a.png</key><dict><key>frame</key><string>{ {2, 4}, {30, 20} }</string>"
     "<key>offset</key><string>{1.5,-2}</string><key>rotated</key><false/>"
     "<key>sourceSize</key><string>{34,26}</string></dict>"
     "<key>b.png</key><dict><key>frame</key><string>{{40,0},{10,50}}</string>"
     "<key>rotated</key><true/><key>offset</key><string>{0,0}</string>"
     "<key>sourceSize</key><string>{10,50}</string></dict>"},
    {3,
     "<key>a.png</key><dict><key>textureRect</key><string>{{2,4},{30,20}}</string>"
     "<key>spriteOffset</key><string>{1.5,-2}</string><key>textureRotated</key><false/>"
     "<key>spriteSourceSize</key><string>{34,26}</string><key>spriteSize</key><string>{30,20}</"
     "string>"
     "<key>aliases</key><array/></dict>"
     "<key>b.png</key><dict><key>textureRect</key><string>{{40,0},{10,50}}</string>"
     "<key>textureRotated</key><true/><key>spriteSourceSize</key><string>{10,50}</string>"
     "<key>spriteSize</key><string>{10,50}</string><key>aliases</key><array/></dict>"},
};

TEST(SpriteSheet, ReadsTheSameTwoFramesInEveryFormat) {
  for (const auto& s : kSheets) {
    // The formats share one loop body, so the trace is what tells which of them failed.
    SCOPED_TRACE("format " + std::to_string(s.format));
    auto data = readSpriteSheet(sheet(s.frames, meta(s.format)), "hero1.plist");
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data->format, s.format);
    EXPECT_EQ(data->textureFileName, "hero1.pvr.ccz");
    EXPECT_EQ(data->textureWidth, 256.0f);
    EXPECT_EQ(data->textureHeight, 128.0f);
    // Must stop the test on a wrong count, since the frames are indexed below.
    ASSERT_EQ(data->frames.size(), 2u);

    const auto& a = data->frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.rect.x, 2.0f);
    EXPECT_EQ(a.rect.y, 4.0f);
    EXPECT_EQ(a.rect.width, 30.0f);
    EXPECT_EQ(a.rect.height, 20.0f);
    EXPECT_FALSE(a.rotated);
    EXPECT_EQ(a.offsetX, 1.5f);
    EXPECT_EQ(a.offsetY, -2.0f);
    // The untrimmed size, 34 x 26, is larger than the 30 x 20 rectangle because this frame was
    // trimmed.
    EXPECT_EQ(a.sourceWidth, 34.0f);
    EXPECT_EQ(a.sourceHeight, 26.0f);

    const auto& b = data->frames[1];
    EXPECT_EQ(b.name, "b.png");
    EXPECT_EQ(b.rect.x, 40.0f);
    // Width and height stay as written even when the frame is rotated; the reader does not swap
    // them to 50 x 10.
    EXPECT_EQ(b.rect.width, 10.0f);
    EXPECT_EQ(b.rect.height, 50.0f);
    // Formats 0 and 1 have no rotation key in this data, so the same frame must come out upright
    // there.
    EXPECT_EQ(b.rotated, s.format >= 2);
    EXPECT_EQ(b.offsetX, 0.0f);
    // Formats 0 and 1 leave the source size out for this frame and so test the default; 2 and 3
    // state 10 x 50 outright.
    EXPECT_EQ(b.sourceWidth, 10.0f) << "defaults to the rectangle's size";
    EXPECT_EQ(b.sourceHeight, 50.0f);
  }
}

// The first frame lists "z.png" and "b.png" as aliases, and "b.png" is also a frame in its own
// right. Three frames must result, not four: the clashing alias is dropped and the listed
// rectangle at 9,9 stays.
TEST(SpriteSheet, AliasesBecomeFramesOfTheirOwn) {
  const std::string frames =
      "<key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>"
      "<key>aliases</key><array><string>z.png</string><string>b.png</string></array></dict>"
      "<key>b.png</key><dict><key>textureRect</key><string>{{9,9},{5,5}}</string></dict>";
  auto data =
      readSpriteSheet(sheet(frames, "<key>format</key><integer>3</integer>"), "alias.plist");
  ASSERT_TRUE(data) << data.error();
  ASSERT_EQ(data->frames.size(), 3u);
  EXPECT_EQ(data->frames[1].name, "b.png");
  EXPECT_EQ(data->frames[1].rect.x, 9.0f) << "a listed frame wins over an alias of its name";
  EXPECT_EQ(data->frames[2].name, "z.png");
  // The alias carries the rectangle of the frame that lists it, {{1,2},{3,4}}, hence x = 1 and
  // height = 4.
  EXPECT_EQ(data->frames[2].rect.x, 1.0f);
  EXPECT_EQ(data->frames[2].rect.height, 4.0f);
}

// No metadata dictionary is no error: the format falls back to 0 and the texture name stays empty.
// The width is a <real> and the height an <integer>, as either kind of number will do.
TEST(SpriteSheet, WithoutMetadataTheFormatIsZero) {
  auto data = readSpriteSheet(
      "<plist><dict><key>frames</key><dict><key>f</key><dict><key>x</key><integer>0</integer>"
      "<key>y</key><integer>0</integer><key>width</key><real>8</real><key>height</key>"
      "<integer>8</integer></dict></dict></dict></plist>",
      "bare.plist");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->format, 0);
  EXPECT_EQ(data->textureFileName, "");
  ASSERT_EQ(data->frames.size(), 1u);
  EXPECT_EQ(data->frames[0].rect.width, 8.0f);
}

TEST(SpriteSheet, BadSheetsNameTheFrameAndTheFault) {
  // Wraps the properties in one frame called f.png, a name the "missing frame" case then looks for
  // in the error.
  auto frame2 = [](const std::string& properties) {
    return "<key>f.png</key><dict>" + properties + "</dict>";
  };
  // Two cases turn on the 256 x 128 texture. At x = 250 a width of 10 ends at 260, beyond 256. The
  // rotated 40 x 10 frame at y = 100 would end at 110 upright, but on its side it reaches 100 + 40
  // = 140, beyond 128. The "huge" case states no texture size, so that just the general 0..8192
  // range can refuse it.
  const struct {
    const char* label;
    std::string xml;
    // A part of the message that is particular to the fault, so a sheet refused for some other
    // reason does not pass.
    const char* fault;
  } cases[] = {
      {"not a dict", "<plist><array/></plist>", "not a dictionary"},
      {"no frames", "<plist><dict/></plist>", "no \"frames\""},
      {"format 4", sheet("", "<key>format</key><integer>4</integer>"), "format 4"},
      {"format as text", sheet("", "<key>format</key><string>2</string>"), "not an integer"},
      {"missing frame", sheet(frame2("<key>offset</key><string>{0,0}</string>"), meta(2)),
       "f.png\": \"frame\" is missing"},
      {"bad braces", sheet(frame2("<key>frame</key><string>{{1,2},{3}}</string>"), meta(2)),
       "\"frame\" is not of the form"},
      {"trailing text", sheet(frame2("<key>frame</key><string>{{1,2},{3,4}}x</string>"), meta(2)),
       "\"frame\" is not of the form"},
      {"not finite", sheet(frame2("<key>frame</key><string>{{1,2},{inf,4}}</string>"), meta(1)),
       "not of the form"},
      {"negative", sheet(frame2("<key>frame</key><string>{{-1,2},{3,4}}</string>"), meta(1)),
       "within 0..8192"},
      {"beyond the texture",
       sheet(frame2("<key>frame</key><string>{{250,0},{10,10}}</string>"), meta(1)),
       "beyond the texture size"},
      {"rotated beyond the texture",
       sheet(frame2("<key>frame</key><string>{{0,100},{40,10}}</string><key>rotated</key><true/>"),
             meta(2)),
       "beyond the texture size"},
      {"huge",
       sheet(frame2("<key>frame</key><string>{{0,0},{9000,1}}</string>"),
             "<key>format</key><integer>1</integer>"),
       "within 0..8192"},
      {"rotated not bool",
       sheet(frame2("<key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key><string>yes</"
                    "string>"),
             meta(2)),
       "\"rotated\" is not"},
      {"format 0 text number",
       sheet(frame2("<key>x</key><string>1</string><key>y</key><integer>0</integer><key>width</key>"
                    "<integer>1</integer><key>height</key><integer>1</integer>"),
             meta(0)),
       "\"x\" is not a number"},
      {"aliases not strings",
       sheet(frame2("<key>textureRect</key><string>{{0,0},{1,1}}</string><key>aliases</key>"
                    "<array><integer>1</integer></array>"),
             meta(3)),
       "alias is not a string"},
      {"bad size", sheet("", "<key>size</key><string>{-1,2}</string>"), "\"size\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared outside the lambda because stderrOf returns the log, not the error.
    std::string error;
    const std::string log =
        stderrOf([&] { error = readSpriteSheet(c.xml, "npc/npc3.plist").error(); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // One fault must give one line, even though it may be found deep inside a frame.
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("npc/npc3.plist"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace engine

/*
 * Checks readTmx, which reads Tiled maps into tilesets and layers of tile ids. The same four ids
 * are written in each supported encoding and must come out equal, with their flip bits kept. map()
 * and layer() build a small valid document around the part a test cares about, so a bad case
 * differs in one spot. External tilesets go through a loader callback; the fixture near the end
 * replaces it with an in-memory table and records which names were asked for.
 */
#include "engine/resources/tmx_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/resources/zlib_stream.h"
#include "stream_support.h"
#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using testing_support::base64Of;
using testing_support::gzipOf;
using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// Row by row from the top left; the last tile is flipped horizontally.
const std::vector<std::uint32_t> kGids = {1, 2, 0, 3u | kTmxFlipHorizontal};

// The byte layout that base64 layers carry, four bytes per id with the low byte first. The flipped
// tile 3 is 0x80000003 and becomes 03 00 00 80; in the text encodings it is written as 2147483651.
std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t gid : gids) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(gid >> shift));
  }
  return bytes;
}

// Puts the layers between one embedded tileset and an object group. The group is there to show
// that elements other than tile layers are passed over. mapAttributes replaces the orientation and
// infinite attributes together, so a case that passes an empty string has neither.
std::string map(const std::string& layers,
                const std::string& mapAttributes = "orientation=\"orthogonal\" infinite=\"0\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" " +
         mapAttributes +
         " renderorder=\"right-down\" width=\"2\" height=\"2\" "
         "tilewidth=\"32\" tileheight=\"16\">\n"
         " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"16\" "
         "spacing=\"1\" "
         "margin=\"2\" tilecount=\"4\" columns=\"2\">\n"
         "  <image source=\"tiles/ground.png\" width=\"69\" height=\"37\"/>\n"
         " </tileset>\n" +
         layers + "\n <objectgroup id=\"3\" name=\"things\"/>\n</map>\n";
}

// The data goes in unescaped, so it can be csv, base64 or child elements. The default size of 2 x
// 2 matches the map and calls for four ids.
std::string layer(const std::string& dataAttributes, const std::string& data,
                  const std::string& attributes = "name=\"1\" width=\"2\" height=\"2\"") {
  return " <layer id=\"1\" " + attributes + ">\n  <data " + dataAttributes + ">" + data +
         "</data>\n </layer>";
}

TEST(TmxReader, ReadsATwoByTwoMapInEveryEncoding) {
  const std::vector<std::uint8_t> raw = littleEndian(kGids);
  // Line breaks and indentation around the csv and base64 text must be ignored. In the last case a
  // <tile/> without a gid stands for id 0, the empty cell.
  const struct {
    const char* label;
    std::string layer;
  } cases[] = {
      {"csv", layer("encoding=\"csv\"", "\n1,2,\n0,2147483651\n")},
      {"base64", layer("encoding=\"base64\"", "\n   " + base64Of(raw) + "\n  ")},
      {"base64 zlib",
       layer("encoding=\"base64\" compression=\"zlib\"", base64Of(deflateZlib(raw)))},
      {"base64 gzip", layer("encoding=\"base64\" compression=\"gzip\"", base64Of(gzipOf(raw)))},
      {"tile elements",
       layer("", "<tile gid=\"1\"/><tile gid=\"2\"/><tile/><tile gid=\"2147483651\"/>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto data = readTmx(map(c.layer), "map/map01.tmx");
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data->width, 2);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->tileWidth, 32);
    EXPECT_EQ(data->tileHeight, 16);
    // Also shows that the object group did not become a layer.
    ASSERT_EQ(data->layers.size(), 1u);
    const TmxLayer& tiles = data->layers[0];
    EXPECT_EQ(tiles.name, "1");
    EXPECT_EQ(tiles.width, 2);
    EXPECT_EQ(tiles.height, 2);
    // Visibility and opacity are not written in these layers, so this and the next check are about
    // the defaults.
    EXPECT_TRUE(tiles.visible);
    EXPECT_EQ(tiles.opacity, 1.0f);
    // The flip bit stays in the stored id; tmxTileId then takes it off, turning 2147483651 back
    // into 3.
    EXPECT_EQ(tiles.gids, kGids);
    EXPECT_EQ(tmxTileId(tiles.gids[3]), 3u);
  }
}

TEST(TmxReader, ReadsTilesetsAndLayerAttributes) {
  // The second layer passes an empty attribute string, so it has neither name nor size. Its four
  // ids fit only if the 2 x 2 of the map is used.
  auto data =
      readTmx(map(layer("encoding=\"csv\"", "1,1,1,1",
                        "name=\"deco\" width=\"2\" height=\"2\" visible=\"0\" opacity=\"0.25\"") +
                  layer("encoding=\"csv\"", "0,0,0,0", "")),
              "map/two.tmx");
  ASSERT_TRUE(data) << data.error();
  ASSERT_EQ(data->tilesets.size(), 1u);
  const TmxTileset& set = data->tilesets[0];
  EXPECT_EQ(set.firstGid, 1u);
  EXPECT_EQ(set.name, "ground");
  EXPECT_EQ(set.tileWidth, 32);
  EXPECT_EQ(set.tileHeight, 16);
  EXPECT_EQ(set.spacing, 1);
  EXPECT_EQ(set.margin, 2);
  EXPECT_EQ(set.imageSource, "tiles/ground.png");
  // The picture size fits the other numbers: a margin of 2 on both sides, two tiles of 32 and one
  // gap of 1 make 4 + 64 + 1 = 69, and in height 4 + 32 + 1 = 37.
  EXPECT_EQ(set.imageWidth, 69);
  EXPECT_EQ(set.imageHeight, 37);
  ASSERT_EQ(data->layers.size(), 2u) << "the object group is skipped";
  EXPECT_FALSE(data->layers[0].visible);
  EXPECT_EQ(data->layers[0].opacity, 0.25f);
  EXPECT_EQ(data->layers[1].width, 2) << "a layer without a size takes the map's";
}

TEST(TmxReader, BadMapsNameTheFault) {
  const std::string csv = "encoding=\"csv\"";
  const std::vector<std::uint8_t> raw = littleEndian(kGids);
  // Three ids instead of four, or 12 bytes where 16 are needed. It is used once as bare base64 and
  // once inside a zlib stream, because the two report the shortage differently.
  const std::vector<std::uint8_t> shortRaw(raw.begin(), raw.end() - 4);
  // 4294967296 is 2 to the power of 32, the first number too large for an id. The "broken gzip"
  // case labels uncompressed bytes as gzip. In "layer too wide" the single id would also be too
  // few, but the width has to be reported first. The external tileset is refused because this call
  // gives readTmx no loader.
  const struct {
    const char* label;
    std::string xml;
    const char* fault;
  } cases[] = {
      {"not xml", "<map", "malformed XML"},
      {"wrong root", "<tileset/>", "not <map>"},
      {"isometric", map(layer(csv, "1,2,0,3"), "orientation=\"isometric\""),
       "\"isometric\" is not supported"},
      {"no orientation", map(layer(csv, "1,2,0,3"), ""), "orientation \"\""},
      {"infinite", map("", "orientation=\"orthogonal\" infinite=\"1\""), "infinite"},
      {"too few csv", map(layer(csv, "1,2,0")), "holds 3 tile ids where the layer needs 4"},
      {"too many csv", map(layer(csv, "1,2,0,3,4")), "more than 4"},
      {"bad csv", map(layer(csv, "1,2,x,3")), "\"x\" is not a tile id"},
      {"negative csv", map(layer(csv, "1,2,-1,3")), "is not a tile id"},
      {"id beyond 32 bits", map(layer(csv, "1,2,4294967296,3")), "is not a tile id"},
      {"short base64", map(layer("encoding=\"base64\"", base64Of(shortRaw))),
       "12 bytes where the layer needs 16"},
      {"bad base64", map(layer("encoding=\"base64\"", "@@@@")), "not valid base64"},
      {"short zlib",
       map(layer("encoding=\"base64\" compression=\"zlib\"", base64Of(deflateZlib(shortRaw)))),
       "ends after 12 of 16"},
      {"broken gzip", map(layer("encoding=\"base64\" compression=\"gzip\"", base64Of(raw))),
       "broken"},
      {"zstd", map(layer("encoding=\"base64\" compression=\"zstd\"", "AAAA")),
       "\"zstd\" is not supported"},
      {"csv compressed", map(layer("encoding=\"csv\" compression=\"zlib\"", "1,2,0,3")),
       "needs base64"},
      {"unknown encoding", map(layer("encoding=\"hex\"", "00")), "\"hex\" is not supported"},
      {"no data", map(" <layer name=\"1\" width=\"2\" height=\"2\"/>"), "has no data"},
      {"layer too wide", map(layer(csv, "1", "width=\"4097\" height=\"1\"")), "width \"4097\""},
      {"layer size not a number", map(layer(csv, "1", "width=\"2x\" height=\"1\"")),
       "width \"2x\""},
      {"opacity", map(layer(csv, "1,2,0,3", "name=\"1\" width=\"2\" height=\"2\" opacity=\"2\"")),
       "opacity"},
      {"external tileset",
       "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
       "<tileset firstgid=\"1\" source=\"ground.tsx\"/></map>",
       "tileset \"ground.tsx\" (line 1): external tilesets cannot be read here"},
      {"tileset without image",
       "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"/></map>",
       "has no image"},
      {"map without tile size", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\"/>",
       "has no tilewidth"},
      {"chunks", map(layer(csv, "<chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,0,3</chunk>")),
       "chunks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    const std::string log = stderrOf([&] { error = readTmx(c.xml, "map/map01.tmx").error(); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(lineCount(log), 1) << log;
    // The message must begin with the map's name, not merely contain it somewhere.
    EXPECT_EQ(error.rfind("map/map01.tmx: ", 0), 0u) << error;
  }
}

// Tiled's usual layout: maps in one folder, shared tilesets in another.
class ExternalTilesetTest : public testing::Test {
 protected:
  static std::string tsx(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
  }
  static std::string mapWith(const std::string& tilesets) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" "
           "tileheight=\"16\">\n" +
           tilesets +
           "\n<layer name=\"1\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,5"
           "</data></layer></map>";
  }
  // Reads as if the map were map/field.tmx, so relative sources start from the folder map. The
  // callback stands in for the asset loader: it answers from the files table and returns an error
  // for a name that is not there.
  Result<TmxMapData> read(const std::string& xml) {
    return readTmx(xml, "map/field.tmx", [this](const std::string& name) -> Result<std::string> {
      // Recorded before the lookup, so names that are not found are also seen by the checks on
      // asked.
      asked.push_back(name);
      const auto found = files.find(name);
      if (found == files.end()) return Error{"asset \"" + name + "\" not found"};
      return found->second;
    });
  }

  // Keys are names seen from the root of the asset tree, not the paths written in the map.
  // GoogleTest builds a new fixture for each test, so files added in one test do not reach
  // another.
  std::map<std::string, std::string> files = {
      {"tiles/ground.tsx",
       tsx("<tileset version=\"1.10\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" "
           "spacing=\"2\" margin=\"1\" tilecount=\"4\" columns=\"2\">\n"
           " <image source=\"pictures/ground.png\" width=\"36\" height=\"36\"/>\n</tileset>")},
  };
  // Names in the order they were requested, gathered over all reads of one test.
  std::vector<std::string> asked;
};

// Mixes a shared tileset with an embedded one. From the folder map, ../tiles/ground.tsx must turn
// into the asset name tiles/ground.tsx, and the order of the map must be kept.
TEST_F(ExternalTilesetTest, ReadsTheTilesetFileBesideEmbeddedOnes) {
  auto data =
      read(mapWith("<tileset firstgid=\"1\" source=\"../tiles/ground.tsx\"/>\n"
                   "<tileset firstgid=\"5\" name=\"deco\" tilewidth=\"16\" tileheight=\"16\">"
                   "<image source=\"deco.png\"/></tileset>"));
  ASSERT_TRUE(data) << data.error();
  // One entry only: the embedded tileset needs no file, and its picture is not loaded through this
  // callback.
  EXPECT_EQ(asked, std::vector<std::string>{"tiles/ground.tsx"});
  ASSERT_EQ(data->tilesets.size(), 2u);
  const TmxTileset& shared = data->tilesets[0];
  // A tileset file does not contain a first id, as each map that shares it may number its tiles
  // differently.
  EXPECT_EQ(shared.firstGid, 1u) << "the first id is the map's";
  EXPECT_EQ(shared.source, "tiles/ground.tsx");
  EXPECT_EQ(shared.name, "ground");
  EXPECT_EQ(shared.tileWidth, 16);
  EXPECT_EQ(shared.spacing, 2);
  EXPECT_EQ(shared.margin, 1);
  // Relative to the tileset's file, seen from the map's folder.
  EXPECT_EQ(shared.imageSource, "../tiles/pictures/ground.png");
  EXPECT_EQ(shared.imageWidth, 36);
  EXPECT_EQ(data->tilesets[1].firstGid, 5u);
  // An empty source marks a tileset that was written into the map itself.
  EXPECT_EQ(data->tilesets[1].source, "");
  EXPECT_EQ(data->tilesets[1].imageSource, "deco.png");
}

TEST_F(ExternalTilesetTest, BadTilesetsNameTheFileAndTheFault) {
  files["tiles/not-xml.tsx"] = "<tileset";
  files["tiles/wrong-root.tsx"] = tsx("<map/>");
  files["tiles/no-image.tsx"] = tsx("<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\"/>");
  files["tiles/bad-size.tsx"] =
      tsx("<tileset name=\"t\" tilewidth=\"0\" tileheight=\"16\"><image source=\"a.png\"/>"
          "</tileset>");
  files["tiles/absolute-image.tsx"] =
      tsx("<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\">"
          "<image source=\"/etc/passwd.png\"/></tileset>");
  // One byte above the limit, and nothing but spaces. The expected message is about size and not
  // about malformed XML, so the length has to be checked before parsing.
  files["tiles/huge.tsx"] = std::string(kMaxTmxBytes + 1, ' ');
  // From the folder map one ../ reaches the root of the tree and a second one leaves it, so
  // ../../ground.tsx is refused. Faults inside a tileset file are reported with that file's name,
  // while a bad source is reported as the map wrote it.
  const struct {
    const char* source;
    const char* fault;
  } cases[] = {
      {"/usr/share/tiled/ground.tsx", "is absolute"},
      {"../../ground.tsx", "reaches outside the asset tree"},
      {"../tiles/missing.tsx", "asset \"tiles/missing.tsx\" not found"},
      {"../tiles/not-xml.tsx", "tiles/not-xml.tsx: malformed XML"},
      {"../tiles/wrong-root.tsx", "tiles/wrong-root.tsx: the root element is not <tileset>"},
      {"../tiles/no-image.tsx", "tiles/no-image.tsx: tileset \"t\" has no image"},
      {"../tiles/bad-size.tsx", "tiles/bad-size.tsx: tileset (line 2) tilewidth \"0\""},
      {"../tiles/absolute-image.tsx", "image \"/etc/passwd.png\" is absolute"},
      {"../tiles/huge.tsx", "\"../tiles/huge.tsx\" (line 2): the external tilesets hold more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::string error;
    // Parsing goes through the fixture's read(), so each case also adds to asked whatever name got
    // as far as the loader.
    const std::string log = stderrOf([&] {
      error = read(mapWith("<tileset firstgid=\"1\" source=\"" + std::string(c.source) + "\"/>"))
                  .error();
    });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // Even when the fault is in the tileset file, the message starts with the map that refers to
    // it, so both can be found from one line.
    EXPECT_EQ(error.rfind("map/field.tmx: tile map: ", 0), 0u) << error;
    EXPECT_EQ(lineCount(log), 1) << log;
  }
  // What the map names never reaches a file outside the tree.
  for (const std::string& name : asked) EXPECT_EQ(name.rfind("tiles/", 0), 0u) << name;
}

}  // namespace
}  // namespace engine

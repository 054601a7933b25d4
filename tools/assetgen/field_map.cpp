/*
 * Turns a text grid into a tile map whose grounds blend where they meet. Each character becomes a
 * cell, the cells vote on the ground at every tile corner, and a tile's ground then follows from
 * its four corners. Corner combinations that need tiles of their own are gathered first, because
 * the tileset is painted from that list before tile numbers can be looked up. The numbers fill the
 * map's CSV layer, and the optional preview copies the same tiles. Files are written last, after
 * the design has passed its checks and the picture is encoded.
 */
#include "tools/assetgen/field_map.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/resources/png_codec.h"
#include "tools/assetgen/output_files.h"
#include "tools/assetgen/tile_art.h"

namespace assetgen {

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 45;
// Used both in the map's image element and for the written path; the two files must share a folder
// for this relative name to resolve.
constexpr const char* kTilesetFile = "field_tiles.png";

struct Cell {
  Ground ground = Ground::kGrass;
  Decoration decoration = Decoration::kNone;
};

// An unknown character returns false and leaves `cell` as it was.
bool cellOf(char c, Cell& cell) {
  switch (c) {
    case '.':
      cell = {};
      return true;
    case '#':
      cell = {Ground::kDirt, Decoration::kNone};
      return true;
    case '~':
      cell = {Ground::kWater, Decoration::kNone};
      return true;
    case 'T':
      cell = {Ground::kTrees, Decoration::kNone};
      return true;
    case 'f':
      cell = {Ground::kGrass, Decoration::kFlowers};
      return true;
    case 's':
      cell = {Ground::kGrass, Decoration::kStones};
      return true;
    case 'm':
      cell = {Ground::kGrass, Decoration::kMushrooms};
      return true;
    case 't':
      cell = {Ground::kGrass, Decoration::kTuft};
      return true;
    case 'b':
      cell = {Ground::kGrass, Decoration::kBush};
      return true;
    default:
      return false;
  }
}

// Depends only on its arguments, so the scattered details fall on the same tiles in every run. The
// arithmetic is unsigned so that overflow wraps around instead of being undefined.
std::uint32_t mix(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                    static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

}  // namespace

bool buildFieldMap(const std::string& design, const std::string& designName,
                   const std::string& root, engine::Image* preview, engine::Image* tileset) {
  std::vector<std::array<Cell, kWidth>> rows;
  std::istringstream in(design);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Counted before any line is skipped, so that messages give the design's own line numbers.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (line.size() != kWidth) {
      std::cerr << "assetgen: " << designName << ":" << lineNumber << ": a row must hold " << kWidth
                << " tiles, this one holds " << line.size() << "\n";
      return false;
    }
    std::array<Cell, kWidth> row;
    for (int x = 0; x < kWidth; ++x) {
      if (!cellOf(line[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(x)])) {
        std::cerr << "assetgen: " << designName << ":" << lineNumber << ": unknown tile '"
                  << line[static_cast<std::size_t>(x)] << "'\n";
        return false;
      }
    }
    rows.push_back(row);
  }
  if (rows.size() != kHeight) {
    std::cerr << "assetgen: " << designName << ": the design needs " << kHeight << " rows, it has "
              << rows.size() << "\n";
    return false;
  }
  // Repeats the edge tiles outwards, so that corners on the rim also have four tiles to count:
  // corner (0, 0) sees tile (0, 0) four times.
  auto cell = [&](int x, int y) -> const Cell& {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  };
  // Ground at each tile corner: what at least two of the four tiles around it show,
  // trees before water before paths when two grounds tie.
  std::vector<Ground> corners(static_cast<std::size_t>((kWidth + 1) * (kHeight + 1)),
                              Ground::kGrass);
  for (int y = 0; y <= kHeight; ++y) {
    for (int x = 0; x <= kWidth; ++x) {
      int count[kGroundKinds] = {};
      for (auto [dx, dy] :
           {std::pair{-1, -1}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 0}}) {
        ++count[static_cast<int>(cell(x + dx, y + dy).ground)];
      }
      Ground g = Ground::kGrass;
      for (Ground candidate : {Ground::kTrees, Ground::kWater, Ground::kDirt}) {
        // With a threshold of two, a straight path one tile wide keeps dirt at all its corners,
        // while a lone dirt tile amid grass gives each corner a single vote and disappears.
        if (count[static_cast<int>(candidate)] >= 2) {
          g = candidate;
          break;
        }
      }
      corners[static_cast<std::size_t>(y * (kWidth + 1) + x)] = g;
    }
  }
  // Clockwise from the top left; the position in this order is the bit number in the blend mask
  // below.
  auto tileCorners = [&](int x, int y) {
    return CornerGrounds{corners[static_cast<std::size_t>(y * (kWidth + 1) + x)],
                         corners[static_cast<std::size_t>(y * (kWidth + 1) + x + 1)],
                         corners[static_cast<std::size_t>((y + 1) * (kWidth + 1) + x + 1)],
                         corners[static_cast<std::size_t>((y + 1) * (kWidth + 1) + x)]};
  };
  // A tile whose corners hold two grounds besides grass gets a tile of its own mix.
  auto isMix = [](const CornerGrounds& c) {
    Ground first = Ground::kGrass;
    for (Ground g : c) {
      if (g == Ground::kGrass) continue;
      if (first == Ground::kGrass)
        first = g;
      else if (g != first)
        return true;
    }
    return false;
  };
  std::vector<CornerGrounds> mixes;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // A combination may be listed more than once. This test must match the one before mixedTile,
      // or that call would ask for a combination paintTileset was not given.
      if (isMix(tileCorners(x, y))) mixes.push_back(tileCorners(x, y));
    }
  }
  const Tileset tiles = paintTileset(mixes);
  // Both optional pictures are filled before encoding and writing, so they can hold data even when
  // the result is false.
  if (tileset) *tileset = tiles.image;
  if (preview) {
    preview->width = kWidth * kTilePixels;
    preview->height = kHeight * kTilePixels;
    preview->pixels.assign(static_cast<std::size_t>(preview->width) * preview->height * 4, 0);
  }
  std::ostringstream csv;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const CornerGrounds c = tileCorners(x, y);
      int count[kGroundKinds] = {};
      for (Ground g : c) ++count[static_cast<int>(g)];
      Ground ground = Ground::kGrass;
      int best = 0;
      // Outside mixed tiles at most one of these counts is above zero, so the order decides
      // nothing; mixed tiles do not use `ground`.
      for (Ground candidate : {Ground::kTrees, Ground::kWater, Ground::kDirt}) {
        if (count[static_cast<int>(candidate)] > best) {
          best = count[static_cast<int>(candidate)];
          ground = candidate;
        }
      }
      int mask = 0;
      for (int k = 0; k < 4; ++k) {
        // Dirt at both top corners and grass below gives 1 + 2 = 3. Grass sets no bits, otherwise
        // an all-grass tile would reach 15 and be taken for a full tile instead of getting its
        // decoration.
        if (c[k] == ground && ground != Ground::kGrass) mask |= 1 << k;
      }
      int tile;
      const std::uint32_t h = mix(x, y, 1);
      if (isMix(c)) {
        tile = tiles.mixedTile(c);
      } else if (mask == 15) {
        // About one full tile in seven gets a variant from 1 to 3, the others 0. For h = 14, 14 /
        // 7 = 2 and 2 % 3 = 2, which gives variant 3.
        tile = tiles.fullVariant(ground, (h % 7 == 0) ? 1 + static_cast<int>(h / 7 % 3) : 0);
      } else if (mask != 0) {
        tile = tiles.blendTile(ground, mask);
      } else {
        // Only tiles with four grass corners get here, so a decoration designed right beside a
        // straight path gives way to the blend tile.
        Decoration d = cell(x, y).decoration;
        // A sprinkle of tufts and flowers over the open grass besides the designed ones.
        if (d == Decoration::kNone) {
          const std::uint32_t r = h % 100;
          if (r < 3)
            d = Decoration::kTuft;
          else if (r < 5)
            d = Decoration::kFlowers;
        }
        // The shift leaves 24 bits, so the cast to int cannot turn negative.
        tile = d == Decoration::kNone ? tiles.grassTile(static_cast<int>(h >> 8))
                                      : tiles.decorationTile(d, static_cast<int>(h >> 8));
      }
      // Tile numbers in the map start at firstgid 1, and 0 means an empty cell, so tileset index 0
      // is written as 1.
      csv << (tile + 1);
      if (preview) {
        const int sx = (tile % tiles.columns) * kTilePixels,
                  sy = (tile / tiles.columns) * kTilePixels;
        for (int row = 0; row < kTilePixels; ++row) {
          std::copy_n(tiles.image.pixels.data() +
                          (static_cast<std::size_t>(sy + row) * tiles.image.width + sx) * 4,
                      kTilePixels * 4,
                      preview->pixels.data() +
                          (static_cast<std::size_t>(y * kTilePixels + row) * preview->width +
                           x * kTilePixels) *
                              4);
        }
      }
      if (x + 1 < kWidth || y + 1 < kHeight) csv << ',';
    }
    csv << '\n';
  }
  std::ostringstream tmx;
  tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << kWidth << "\" height=\"" << kHeight << "\" tilewidth=\"" << kTilePixels
      << "\" tileheight=\"" << kTilePixels
      << "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
      << " <tileset firstgid=\"1\" name=\"field\" tilewidth=\"" << kTilePixels << "\" tileheight=\""
      << kTilePixels << "\" tilecount=\"" << tiles.tileCount << "\" columns=\"" << tiles.columns
      << "\">\n"
      << "  <image source=\"" << kTilesetFile << "\" width=\"" << tiles.image.width
      << "\" height=\"" << tiles.image.height << "\"/>\n"
      << " </tileset>\n"
      << " <layer id=\"1\" name=\"1\" width=\"" << kWidth << "\" height=\"" << kHeight << "\">\n"
      << "  <data encoding=\"csv\">\n"
      << csv.str() << "</data>\n"
      << " </layer>\n"
      << "</map>\n";
  auto png = engine::encodePng(tiles.image);
  if (!png) {
    std::cerr << "assetgen: cannot encode the tileset: " << png.error() << "\n";
    return false;
  }
  // When the picture cannot be written, the map that refers to it is not attempted.
  return writeAssetFile(root, std::string("map/") + kTilesetFile, *png) &&
         writeAssetText(root, "map/map01.tmx", tmx.str());
}

}  // namespace assetgen

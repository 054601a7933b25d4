#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

/// Flags Tiled keeps in the top bits of a global tile id.
inline constexpr std::uint32_t kTmxFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t kTmxFlipVertical = 0x40000000u;
inline constexpr std::uint32_t kTmxFlipDiagonal = 0x20000000u;
/// The fourth flag bit (Tiled's hexagonal 120° turn); masked off with the flips.
inline constexpr std::uint32_t kTmxRotateHexagonal = 0x10000000u;
inline constexpr std::uint32_t kTmxFlagMask =
    kTmxFlipHorizontal | kTmxFlipVertical | kTmxFlipDiagonal | kTmxRotateHexagonal;

/// The global tile id without its flag bits; 0 means "no tile".
constexpr std::uint32_t tmxTileId(std::uint32_t gid) {
  return gid & ~kTmxFlagMask;
}

/// A tileset cut from one image: embedded in the map, or read from an
/// external ".tsx" file that the map names.
struct TmxTileset {
  std::uint32_t firstGid = 1;  ///< global id of the tileset's first tile
  std::string name;
  int tileWidth = 0;   ///< pixels
  int tileHeight = 0;  ///< pixels
  int spacing = 0;     ///< pixels between tiles in the image
  int margin = 0;      ///< pixels around the tiles in the image
  /// The image, relative to the map file's folder; it may climb with "..",
  /// so resolve it with resolveAssetName. For an external tileset, the
  /// tileset's folder as the map names it comes first ("../tiles/" +
  /// "ground.png").
  std::string imageSource;
  int imageWidth = 0;   ///< pixels; 0 when the file does not say
  int imageHeight = 0;  ///< pixels; 0 when the file does not say
  /// The external tileset's asset name (resolved, see resolveAssetName); ""
  /// for a tileset embedded in the map.
  std::string source;
};

/// One tile layer.
struct TmxLayer {
  std::string name;
  int width = 0;   ///< tiles
  int height = 0;  ///< tiles
  bool visible = true;
  float opacity = 1.0f;  ///< 0 to 1
  /// width × height global tile ids, row by row from the top left, flag bits kept
  /// (see tmxTileId). Ids are not checked against the tilesets.
  std::vector<std::uint32_t> gids;
};

/// An orthogonal Tiled map, as plain data.
struct TmxMapData {
  int width = 0;                     ///< tiles
  int height = 0;                    ///< tiles
  int tileWidth = 0;                 ///< pixels
  int tileHeight = 0;                ///< pixels
  std::vector<TmxTileset> tilesets;  ///< in file order
  std::vector<TmxLayer> layers;      ///< tile layers in file order (drawing order)
};

/// Limits of readTmx.
inline constexpr std::size_t kMaxTmxBytes = std::size_t{32} << 20;
inline constexpr int kMaxTmxSideTiles = 4096;  ///< map and layer width and height
inline constexpr int kMaxTmxTileSizePixels = 4096;
inline constexpr std::size_t kMaxTmxTotalTiles = std::size_t{1} << 24;  ///< over all layers
inline constexpr std::size_t kMaxTmxLayers = 256;
inline constexpr std::size_t kMaxTmxTilesets = 256;

/// Reads the text of an external tileset by its asset name (already
/// resolved and checked). The map's own loader passes FileUtils.
using TmxTilesetFileReader = std::function<Result<std::string>(const std::string& assetName)>;

/// Reads a Tiled map (".tmx"): orthogonal orientation only; tilesets with one
/// image each, embedded in the map or in an external ".tsx" file (Tiled's
/// shared tilesets) that `readTileset` reads; tile layers with their data as
/// CSV, as base64 of little-endian 32-bit ids (uncompressed, zlib or gzip) or
/// as <tile gid=…> elements. Object groups, image layers and group layers are
/// skipped. Each layer's data must hold exactly width × height ids.
///
/// `name` is the map's asset name: it labels errors, and an external
/// tileset's "source" is resolved from its folder (resolveAssetName: no
/// absolute name, no ".." out of the asset tree). A ".tsx" file is read with
/// the same limits as the map (kMaxTmxBytes each, and in all). Without
/// `readTileset` an external tileset is an error. On any fault one line goes
/// to stderr naming the file (the map, or the tileset and the map) and the
/// fault, and the result is an Error.
Result<TmxMapData> readTmx(std::string_view xml, std::string_view name,
                           const TmxTilesetFileReader& readTileset = {});

}  // namespace engine

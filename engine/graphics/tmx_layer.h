#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/draw_list.h"
#include "engine/core/node.h"
#include "engine/graphics/texture2d.h"
#include "engine/resources/tmx_reader.h"

namespace engine {

/// A tileset of a loaded map: where its tiles lie in its texture.
struct TMXTilesetInfo {
  std::uint32_t firstGid = 1;
  int tileWidth = 0;   ///< pixels (= points)
  int tileHeight = 0;  ///< pixels (= points)
  int spacing = 0;
  int margin = 0;
  int columns = 0;            ///< tiles per row of the image
  int rows = 0;               ///< rows of tiles in the image
  RefPtr<Texture2D> texture;  ///< null when the image could not be loaded
};

/// One tile layer of a TMXTiledMap: a child node of the map, anchored at its
/// lower-left corner at (0, 0), whose z-order among the map's children can be
/// set like any node's. Row 0 of the layer is its top row (as Tiled stores
/// it); in points, tile (column, row) covers x from column × tile width and y
/// from (rows − 1 − row) × tile height, y up. A tile taller or wider than the
/// map's cells stands on its cell's lower-left corner. Flipped tiles are
/// drawn flipped. Each frame the layer draws only the tiles whose pictures
/// reach into the view (the visible rectangle of the design area, mapped
/// through the layer's world transform), so a large map costs what the
/// screen shows. The tiles of a band of cells around the view are laid out
/// once, in the layer's frame, and kept until the view leaves the band, the
/// opacity changes or a tileset's picture changes size: a scrolling view
/// only maps the kept corners of the cells it shows to the world.
class TMXLayer : public Node {
 public:
  /// A layer of `data`, its tiles drawn from `tilesets` (shared with the map
  /// and its other layers), cells of `mapTileSize` points.
  static RefPtr<TMXLayer> create(const TmxLayer& data,
                                 std::shared_ptr<const std::vector<TMXTilesetInfo>> tilesets,
                                 const Size& mapTileSize);

  /// The layer's name in the map file.
  const std::string& getLayerName() const { return getName(); }
  /// Width and height in tiles.
  Size getLayerSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// The map's cell size in points.
  const Size& getMapTileSize() const { return tileSize_; }
  /// The global id (flag bits included) at tile (column, row), row 0 at the
  /// top; 0 for no tile or a position outside the layer.
  std::uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
  /// 0 to 255; from the layer's opacity in the file.
  std::uint8_t getOpacity() const { return opacity_; }
  void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

  /// Appends the quads of the tiles in view.
  void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
  /// Appends the quads of the tiles whose pictures reach into `localView`, a
  /// rectangle of the layer's own frame (draw() passes the view).
  void drawTilesIn(DrawList& list, const AffineTransform& nodeToWorld, const Rect& localView) const;

 private:
  // The band of cells whose tiles were laid out, the opacity they were
  // coloured with and the size of each tileset's picture then.
  struct LaidOutCells {
    int firstColumn = 0;
    int lastColumn = -1;
    int firstFromBottom = 0;
    int lastFromBottom = -1;
    std::uint8_t opacity = 0;
    std::vector<std::pair<int, int>> textureSizes;
  };

  TMXLayer() = default;
  // The tileset holding `id` (flags removed), or null.
  const TMXTilesetInfo* tilesetFor(std::uint32_t id) const;
  // Whether the kept layout holds these cells, as the opacity and the
  // tilesets' pictures are now.
  bool laidOutFor(int firstColumn, int lastColumn, int firstFromBottom, int lastFromBottom) const;
  // Lays out the tiles of these cells into the kept vertices.
  void layOut(int firstColumn, int lastColumn, int firstFromBottom, int lastFromBottom) const;

  int width_ = 0;
  int height_ = 0;
  Size tileSize_;
  std::vector<std::uint32_t> gids_;
  std::shared_ptr<const std::vector<TMXTilesetInfo>> tilesets_;
  // How far any tile picture can reach beyond its cell (up and right), points.
  float overhangX_ = 0.0f;
  float overhangY_ = 0.0f;
  std::uint8_t opacity_ = 255;
  // The layout of the band drawn from last: drawing happens on the main
  // thread alone, and the layout changes nothing that can be seen but its speed.
  mutable std::optional<LaidOutCells> laidOut_;
  // Six vertices for each laid-out tile, row by row from the bottom of the
  // band, each row from the left, and the texture each tile is drawn from.
  mutable std::vector<DrawVertex> localVertices_;
  mutable std::vector<const Texture2D*> tileTextures_;
  // For each row of the band, its number of columns plus one entries: the
  // laid-out tiles before each of its cells (and before the next row), so
  // the tiles of a run of cells in a row lie together in localVertices_.
  mutable std::vector<std::uint32_t> tilesBeforeCell_;
};

}  // namespace engine

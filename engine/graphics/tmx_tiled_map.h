#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/graphics/tmx_layer.h"

namespace engine {

/// A Tiled map (".tmx", orthogonal) as a node: one TMXLayer child per tile
/// layer, in file order (z-orders 0, 1, 2, ...; the first drawn first).
/// Anchor (0, 0); content size = map size × tile size. The tileset pictures
/// come through the texture cache, relative to the map file's folder; a
/// tileset whose picture cannot be loaded draws nothing (said on stderr).
class TMXTiledMap : public Node {
 public:
  /// The map of `file` (an asset name), or null when the file is missing or
  /// does not read (one line on stderr naming it).
  static RefPtr<TMXTiledMap> create(const std::string& file);
  /// A map made from data already read; `folder` (with its trailing "/", or
  /// "") is where the tileset pictures are looked up.
  static RefPtr<TMXTiledMap> createWithData(const TmxMapData& data, const std::string& folder);

  /// Width and height in tiles.
  const Size& getMapSize() const { return mapSize_; }
  /// Width and height of one cell in points.
  const Size& getTileSize() const { return tileSize_; }
  /// The layer named `name` among the map's children, or null. Non-owning.
  TMXLayer* getLayer(std::string_view name) const;
  /// The tilesets, in file order.
  const std::vector<TMXTilesetInfo>& getTilesets() const { return *tilesets_; }

 private:
  TMXTiledMap() = default;

  Size mapSize_;
  Size tileSize_;
  std::shared_ptr<const std::vector<TMXTilesetInfo>> tilesets_;
};

}  // namespace engine

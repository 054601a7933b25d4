/*
 * Turns a Tiled map file into a node tree. Creation reads and parses the text, then builds the map
 * from the parsed data: the tilesets are loaded first into one list, and every tile layer becomes
 * a child node sharing that list. Looking up a layer by name later searches the children
 * themselves.
 */
#include "engine/graphics/tmx_tiled_map.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/asset_path.h"
#include "engine/resources/tmx_reader.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"map"};
}  // namespace

namespace engine {
namespace {

TMXTilesetInfo loadTileset(const TmxTileset& set, const std::string& folder) {
  TMXTilesetInfo info;
  info.firstGid = set.firstGid;
  info.tileWidth = set.tileWidth;
  info.tileHeight = set.tileHeight;
  info.spacing = set.spacing;
  info.margin = set.margin;
  auto image = resolveAssetName(folder, set.imageSource);
  if (!image) {
    logError(kLog, "tileset \"" + set.name + "\": " + image.error());
    // The entry keeps its gid and sizes with a null texture, so the list still has one entry per
    // tileset in file order.
    return info;
  }
  info.texture = TextureCache::getInstance()->addImage(*image);
  // Columns and rows stay 0 here; with no spacing, a zero tile size would divide by zero below.
  if (!info.texture || set.tileWidth <= 0 || set.tileHeight <= 0) return info;
  // The picture itself rules: the size the file claims may be stale.
  const int usableWidth = info.texture->getPixelsWide() - 2 * set.margin + set.spacing;
  const int usableHeight = info.texture->getPixelsHigh() - 2 * set.margin + set.spacing;
  // The last tile has no spacing after it, hence the one added above: 54 pixels with margin 1,
  // spacing 2 and 16-pixel tiles give 54 / 18 = 3 columns. A margin wider than the picture would
  // go negative, so it counts as 0.
  info.columns = std::max(0, usableWidth / (set.tileWidth + set.spacing));
  info.rows = std::max(0, usableHeight / (set.tileHeight + set.spacing));
  return info;
}

}  // namespace

RefPtr<TMXTiledMap> TMXTiledMap::create(const std::string& file) {
  // The file access and the reader each say what went wrong.
  auto text = FileUtils::getInstance().getStringFromFile(file);
  if (!text) return nullptr;
  auto data = readTmx(*text, file, [](const std::string& tileset) {
    return FileUtils::getInstance().getStringFromFile(tileset);
  });
  if (!data) return nullptr;
  return createWithData(*data, assetFolderOf(file));
}

RefPtr<TMXTiledMap> TMXTiledMap::createWithData(const TmxMapData& data, const std::string& folder) {
  RefPtr<TMXTiledMap> map(new TMXTiledMap);
  map->mapSize_ = Size(static_cast<float>(data.width), static_cast<float>(data.height));
  map->tileSize_ = Size(static_cast<float>(data.tileWidth), static_cast<float>(data.tileHeight));
  map->setContentSize(Size(map->mapSize_.width * map->tileSize_.width,
                           map->mapSize_.height * map->tileSize_.height));
  auto tilesets = std::make_shared<std::vector<TMXTilesetInfo>>();
  for (const TmxTileset& set : data.tilesets) tilesets->push_back(loadTileset(set, folder));
  // Must be set before the loop, which hands this pointer to each layer.
  map->tilesets_ = tilesets;
  int z = 0;
  for (const TmxLayer& layer : data.layers) {
    map->addChild(TMXLayer::create(layer, map->tilesets_, map->tileSize_), z++);
  }
  return map;
}

TMXLayer* TMXTiledMap::getLayer(std::string_view name) const {
  for (Node* child : getChildren()) {
    // Children that are not tile layers give null and are skipped; of two layers with the same
    // name, the first child wins.
    auto* layer = dynamic_cast<TMXLayer*>(child);
    if (layer && layer->getName() == name) return layer;
  }
  return nullptr;
}

}  // namespace engine

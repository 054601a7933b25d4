#include "engine/graphics/tmx_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"

namespace engine {
namespace {

constexpr float kTileSampleInsetTexels = 0.5f;

// floor(value), clamped into [low, high] before it becomes an int, so that
// huge or non-finite coordinates (a node scaled to 0) cannot overflow.
int clampedFloor(double value, int low, int high) {
  if (!(value >= low)) return low;  // also catches NaN
  if (value >= high) return high;
  return static_cast<int>(std::floor(value));
}

int clampedCeil(double value, int low, int high) {
  if (!(value >= low)) return low;
  if (value >= high) return high;
  return static_cast<int>(std::ceil(value));
}

// Texture coordinates of a tile picture, turned as Tiled's flag bits say:
// the diagonal flip (swapping x and y) first, then the horizontal and the
// vertical flip.
QuadUv tileUv(float left, float top, float right, float bottom, std::uint32_t gid) {
  const bool flipH = (gid & kTmxFlipHorizontal) != 0;
  const bool flipV = (gid & kTmxFlipVertical) != 0;
  const bool flipD = (gid & kTmxFlipDiagonal) != 0;
  // A displayed corner (x, y) in {0, 1}, y down, shows the source corner
  // found by undoing the flips in reverse order; each flip is its own inverse.
  const auto source = [&](float x, float y) {
    if (flipV) y = 1.0f - y;
    if (flipH) x = 1.0f - x;
    if (flipD) std::swap(x, y);
    return Vec2(left + (right - left) * x, top + (bottom - top) * y);
  };
  return QuadUv{source(0, 1), source(1, 1), source(0, 0), source(1, 0)};
}

}  // namespace

RefPtr<TMXLayer> TMXLayer::create(const TmxLayer& data,
                                  std::shared_ptr<const std::vector<TMXTilesetInfo>> tilesets,
                                  const Size& mapTileSize) {
  RefPtr<TMXLayer> layer(new TMXLayer);
  layer->setName(data.name);
  layer->width_ = data.width;
  layer->height_ = data.height;
  layer->tileSize_ = mapTileSize;
  layer->gids_ = data.gids;
  layer->tilesets_ = std::move(tilesets);
  layer->opacity_ =
      static_cast<std::uint8_t>(std::lround(std::clamp(data.opacity, 0.0f, 1.0f) * 255.0f));
  layer->setVisible(data.visible);
  layer->setContentSize(Size(mapTileSize.width * static_cast<float>(data.width),
                             mapTileSize.height * static_cast<float>(data.height)));
  for (const TMXTilesetInfo& set : *layer->tilesets_) {
    layer->overhangX_ =
        std::max(layer->overhangX_, static_cast<float>(set.tileWidth) - mapTileSize.width);
    layer->overhangY_ =
        std::max(layer->overhangY_, static_cast<float>(set.tileHeight) - mapTileSize.height);
  }
  return layer;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
  const int column = static_cast<int>(std::floor(tileCoordinate.x));
  const int row = static_cast<int>(std::floor(tileCoordinate.y));
  if (!(tileCoordinate.x >= 0.0f) || !(tileCoordinate.y >= 0.0f) || column >= width_ ||
      row >= height_) {
    return 0;
  }
  return gids_[static_cast<std::size_t>(row) * width_ + column];
}

const TMXTilesetInfo* TMXLayer::tilesetFor(std::uint32_t id) const {
  // Tilesets start at increasing first ids; a tile belongs to the last one
  // that starts at or before it.
  const TMXTilesetInfo* found = nullptr;
  for (const TMXTilesetInfo& set : *tilesets_) {
    if (set.firstGid <= id && (!found || set.firstGid >= found->firstGid)) found = &set;
  }
  return found;
}

void TMXLayer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
  const Director* director = Director::getInstance();
  const Rect view(director->getVisibleOrigin(), director->getVisibleSize());
  drawTilesIn(list, nodeToWorld, nodeToWorld.inverted().applyToRect(view));
}

void TMXLayer::drawTilesIn(DrawList& list, const AffineTransform& nodeToWorld,
                           const Rect& localView) const {
  if (width_ <= 0 || height_ <= 0 || tileSize_.width <= 0.0f || tileSize_.height <= 0.0f ||
      opacity_ == 0) {
    return;
  }
  const double tw = tileSize_.width;
  const double th = tileSize_.height;
  // Columns from the left and cell rows from the bottom whose pictures can
  // reach into the view; a picture reaches its overhang beyond its cell.
  // A tile that only touches the view's edge is left out.
  const int firstColumn = clampedFloor((localView.getMinX() - overhangX_) / tw, 0, width_);
  const int lastColumn = clampedCeil(localView.getMaxX() / tw, 0, width_) - 1;
  const int firstFromBottom = clampedFloor((localView.getMinY() - overhangY_) / th, 0, height_);
  const int lastFromBottom = clampedCeil(localView.getMaxY() / th, 0, height_) - 1;
  if (firstColumn > lastColumn || firstFromBottom > lastFromBottom) return;
  if (!laidOutFor(firstColumn, lastColumn, firstFromBottom, lastFromBottom)) {
    // A quarter of the view more on each side: a scrolling view lays the
    // field out again only every few cells it crosses.
    const int marginColumns = std::max(2, (lastColumn - firstColumn + 1) / 4);
    const int marginRows = std::max(2, (lastFromBottom - firstFromBottom + 1) / 4);
    layOut(std::max(0, firstColumn - marginColumns),
           std::min(width_ - 1, lastColumn + marginColumns),
           std::max(0, firstFromBottom - marginRows),
           std::min(height_ - 1, lastFromBottom + marginRows));
  }
  // Row by row, the tiles in view in the order the layout holds them; the
  // list joins the rows' runs of one texture into one command.
  const LaidOutCells& band = *laidOut_;
  const int cellsPerRow = band.lastColumn - band.firstColumn + 2;
  const std::span<const DrawVertex> vertices(localVertices_);
  for (int fromBottom = firstFromBottom; fromBottom <= lastFromBottom; ++fromBottom) {
    const std::uint32_t* before =
        tilesBeforeCell_.data() +
        static_cast<std::size_t>(fromBottom - band.firstFromBottom) * cellsPerRow;
    std::size_t tile = before[firstColumn - band.firstColumn];
    const std::size_t end = before[lastColumn + 1 - band.firstColumn];
    while (tile < end) {
      const Texture2D* texture = tileTextures_[tile];
      std::size_t runEnd = tile + 1;
      while (runEnd < end && tileTextures_[runEnd] == texture) ++runEnd;
      list.addTriangles(texture, vertices.subspan(tile * 6, (runEnd - tile) * 6), nodeToWorld);
      tile = runEnd;
    }
  }
}

bool TMXLayer::laidOutFor(int firstColumn, int lastColumn, int firstFromBottom,
                          int lastFromBottom) const {
  if (!laidOut_ || firstColumn < laidOut_->firstColumn || lastColumn > laidOut_->lastColumn ||
      firstFromBottom < laidOut_->firstFromBottom || lastFromBottom > laidOut_->lastFromBottom ||
      laidOut_->opacity != opacity_ || laidOut_->textureSizes.size() != tilesets_->size()) {
    return false;
  }
  for (std::size_t i = 0; i < tilesets_->size(); ++i) {
    const Texture2D* texture = (*tilesets_)[i].texture.get();
    const std::pair<int, int> size =
        texture ? std::pair(texture->getPixelsWide(), texture->getPixelsHigh()) : std::pair(0, 0);
    if (laidOut_->textureSizes[i] != size) return false;
  }
  return true;
}

void TMXLayer::layOut(int firstColumn, int lastColumn, int firstFromBottom,
                      int lastFromBottom) const {
  LaidOutCells cells{firstColumn, lastColumn, firstFromBottom, lastFromBottom, opacity_, {}};
  for (const TMXTilesetInfo& set : *tilesets_) {
    cells.textureSizes.emplace_back(set.texture ? set.texture->getPixelsWide() : 0,
                                    set.texture ? set.texture->getPixelsHigh() : 0);
  }
  laidOut_ = std::move(cells);
  localVertices_.clear();
  tileTextures_.clear();
  tilesBeforeCell_.clear();

  const double tw = tileSize_.width;
  const double th = tileSize_.height;
  const Color4B color{255, 255, 255, opacity_};
  for (int fromBottom = firstFromBottom; fromBottom <= lastFromBottom; ++fromBottom) {
    const int row = height_ - 1 - fromBottom;
    const std::uint32_t* rowGids = gids_.data() + static_cast<std::size_t>(row) * width_;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      tilesBeforeCell_.push_back(static_cast<std::uint32_t>(tileTextures_.size()));
      const std::uint32_t gid = rowGids[column];
      const std::uint32_t id = tmxTileId(gid);
      if (id == 0) continue;
      const TMXTilesetInfo* set = tilesetFor(id);
      if (!set || !set->texture || set->columns <= 0) continue;
      const std::uint32_t local = id - set->firstGid;
      const std::uint32_t tileColumn = local % static_cast<std::uint32_t>(set->columns);
      const std::uint32_t tileRow = local / static_cast<std::uint32_t>(set->columns);
      if (tileRow >= static_cast<std::uint32_t>(set->rows)) continue;  // beyond the image

      const float px =
          static_cast<float>(set->margin) +
          static_cast<float>(tileColumn) * static_cast<float>(set->tileWidth + set->spacing);
      const float py =
          static_cast<float>(set->margin) +
          static_cast<float>(tileRow) * static_cast<float>(set->tileHeight + set->spacing);
      const float texW = static_cast<float>(set->texture->getPixelsWide());
      const float texH = static_cast<float>(set->texture->getPixelsHigh());
      // Sampled from half a texel inside the tile's edges: a smoothly
      // filtered, stretched picture then blends only the tile's own texels
      // and never bleeds its neighbours in the set into a seam.
      const float insetX = std::min(kTileSampleInsetTexels, set->tileWidth / 2.0f);
      const float insetY = std::min(kTileSampleInsetTexels, set->tileHeight / 2.0f);
      const QuadUv uv = tileUv((px + insetX) / texW, (py + insetY) / texH,
                               (px + static_cast<float>(set->tileWidth) - insetX) / texW,
                               (py + static_cast<float>(set->tileHeight) - insetY) / texH, gid);
      const Rect cell(static_cast<float>(column * tw), static_cast<float>(fromBottom * th),
                      static_cast<float>(set->tileWidth), static_cast<float>(set->tileHeight));
      const auto corner = [&](float x, float y, const Vec2& texCoord) {
        return DrawVertex{x, y, texCoord.x, texCoord.y, color.r, color.g, color.b, color.a};
      };
      const DrawVertex bottomLeft = corner(cell.getMinX(), cell.getMinY(), uv.bottomLeft);
      const DrawVertex bottomRight = corner(cell.getMaxX(), cell.getMinY(), uv.bottomRight);
      const DrawVertex topLeft = corner(cell.getMinX(), cell.getMaxY(), uv.topLeft);
      const DrawVertex topRight = corner(cell.getMaxX(), cell.getMaxY(), uv.topRight);
      // The two triangles in the order DrawList::addQuad makes them.
      localVertices_.insert(localVertices_.end(),
                            {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight});
      tileTextures_.push_back(set->texture.get());
    }
    tilesBeforeCell_.push_back(static_cast<std::uint32_t>(tileTextures_.size()));
  }
}

}  // namespace engine

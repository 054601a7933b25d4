#pragma once

#include <string>
#include <vector>

#include "engine/resources/image.h"

namespace assetgen {

/// Ground of the field map. Grass is the base every other ground blends into.
enum class Ground { kGrass = 0, kDirt = 1, kWater = 2, kTrees = 3 };
inline constexpr int kGroundKinds = 4;

/// Small things drawn on a grass tile.
enum class Decoration { kNone, kFlowers, kStones, kMushrooms, kTuft, kBush };

/// Tile edge length of the field map, pixels (and points).
inline constexpr int kTilePixels = 36;

/// The tiles of the field, in tileset order, with the picture of each.
struct Tileset {
  int columns = 0;
  engine::Image image;
  int grassVariants = 0;
  /// Index of the tile for `ground` (not grass) with corner mask `mask` (1 top left,
  /// 2 top right, 4 bottom right, 8 bottom left set where the corner is that ground).
  int blendTile(Ground ground, int mask) const;
  int fullVariants(Ground ground) const;  ///< extra full tiles of a ground beyond mask 15
  int fullVariant(Ground ground, int variant) const;
  int decorationTile(Decoration decoration, int variant) const;
  int decorationVariants(Decoration decoration) const;
  int grassTile(int variant) const { return variant % grassVariants; }

  int blendStart[kGroundKinds] = {};
  int fullStart[kGroundKinds] = {};
  int fullCount[kGroundKinds] = {};
  int decorationStart[6] = {};
  int decorationCount[6] = {};
  int tileCount = 0;
};

/// Draws every tile of the field.
Tileset paintTileset();

}  // namespace assetgen

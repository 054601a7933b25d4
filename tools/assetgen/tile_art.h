#pragma once

#include <array>
#include <map>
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

/// The grounds at a tile's corners: top left, top right, bottom right, bottom left.
using CornerGrounds = std::array<Ground, 4>;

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
  /// Index of the tile where two or more grounds besides grass meet at its corners, or
  /// -1 when the tileset was not painted with that mix.
  int mixedTile(const CornerGrounds& corners) const;

  int blendStart[kGroundKinds] = {};
  int fullStart[kGroundKinds] = {};
  int fullCount[kGroundKinds] = {};
  int decorationStart[6] = {};
  int decorationCount[6] = {};
  int tileCount = 0;
  std::map<CornerGrounds, int> mixed;
};

/// Draws every tile of the field: grass and its decorations, each ground blending into
/// grass, and a tile for each of `mixes`, where two or more other grounds meet: each
/// ground is laid over the ones below it (dirt, then water, then trees) with the same
/// soft edge it has against grass, so that paths run into the woods and the water
/// without a strip or a square corner between them.
Tileset paintTileset(const std::vector<CornerGrounds>& mixes = {});

}  // namespace assetgen

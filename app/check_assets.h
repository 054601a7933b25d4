#pragma once

#include <string>

/// Checks the asset tree at `assetDir` against the list of assets the game loads: every
/// file exists and decodes (texture archives with the configured key, PNGs, frame lists,
/// the tile map, the layouts, the sound headers), every frame of every animation is in
/// the atlas the game loads for it, every widget the panels look up exists with the
/// right kind, and every collision entry the game reads has convex 4-point polygons.
/// Prints each fault on stderr and returns 1 if there is any; otherwise prints a
/// one-line summary on stdout and returns 0.
int runAssetCheck(const std::string& assetDir);

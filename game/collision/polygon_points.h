#pragma once

#include <array>
#include <cstdint>

#include "engine/base/vec2.h"
#include "game/collision/polygon.h"

/// One polygon list as a collision reader returns it: room for 32 points,
/// the first ones those of the list and the rest (0, 0). A value type: the
/// polygons made from it point into it and must not outlive it.
struct PolygonPoints {
  /// Most points a list may hold.
  static constexpr int kCapacity = 32;
  /// Vertices every game polygon uses: the first four (a quadrilateral).
  static constexpr int kQuadVertices = 4;

  std::array<engine::Vec2, kCapacity> points{};
  /// The list was found and read. False for a request or a file the readers
  /// cannot answer (already reported on stderr).
  bool found = false;

  /// The quadrilateral of the first four points, or an empty polygon (which
  /// overlaps nothing) when the list was not found. A list of fewer than four
  /// points gives (0, 0), the reference point, for the missing vertices.
  Polygon quad() const { return Polygon{found ? kQuadVertices : 0, points.data()}; }
  /// Moves the first four points by `offset`: from the owner's reference
  /// point into map coordinates.
  void translate(engine::Vec2 offset) {
    for (int i = 0; i < kQuadVertices; ++i) points[static_cast<std::size_t>(i)] += offset;
  }
};

#pragma once

#include <cstdint>

#include "engine/base/vec2.h"

/// A convex polygon for the overlap test: `vertexCount` points, in order
/// around the polygon (either winding), each joined to the next and the last
/// to the first. The points are the caller's; the polygon only looks at them.
/// A polygon with no vertices overlaps nothing.
struct Polygon {
  /// Number of vertices to use; `vertices` holds at least that many.
  std::int32_t vertexCount = 0;
  /// The vertices, not owned.
  const engine::Vec2* vertices = nullptr;
};

#pragma once

#include <span>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/vec2.h"
#include "engine/core/draw_list.h"

namespace overlay {

/// Thin lines and outlines drawn as plain-colour triangles into a DrawList,
/// in design points (world space, y up): what the debug pictures are made of.
struct OutlinePen {
  engine::Color4B color{255, 255, 255, 255};
  /// Line width in design points.
  float width = 1.5f;

  /// A line from `a` to `b`; nothing when they coincide.
  void line(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b) const;
  /// The closed outline through `points`, in order; nothing for fewer than two.
  void outline(engine::DrawList& list, std::span<const engine::Vec2> points) const;
  /// `text` in stroked capitals `height` points high, its lower-left corner
  /// at `origin`. Knows the letters A, O, T and U and the space; any other
  /// character leaves a gap.
  void text(engine::DrawList& list, std::string_view text, engine::Vec2 origin, float height) const;
};

}  // namespace overlay

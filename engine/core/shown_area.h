#pragma once

#include <optional>

#include "engine/base/geometry.h"

namespace engine {

/// The part of the world a frame's picture shows: the director's visible
/// rectangle of the design area (the scene's frame, design points), or null
/// without a render view. Drawing nodes leave out what lies wholly outside it.
std::optional<Rect> shownArea();

}  // namespace engine

#pragma once

#include <vector>

#include "engine/resources/image.h"
#include "tools/assetgen/figures.h"

namespace assetgen {

/// The icon a phone shows for the installed page, `size` × `size` and opaque: the
/// first hero, sword raised, before the title picture's sky and hills. Drawn the
/// same at every size (each one from scratch, not scaled from another), so that
/// the small one stays sharp.
engine::Image paintAppIcon(const std::vector<FigureSpec>& figures, int size);

}  // namespace assetgen

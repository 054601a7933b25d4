#pragma once

// The engine's plane geometry in one include: points, sizes, rectangles and
// affine transforms, all in single-precision floats.
#include "engine/base/affine_transform.h"
#include "engine/base/rect.h"
#include "engine/base/size.h"
#include "engine/base/vec2.h"

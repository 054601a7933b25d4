#pragma once

#include <SDL_render.h>

#include <string>

#include "engine/base/result.h"
#include "engine/resources/image.h"

namespace desktop {

/// The pixels of what `renderer` drew (its whole output, before presenting):
/// RGBA8, rows top to bottom. Fails when the output is empty or larger than
/// the image limits, or SDL cannot read it back.
engine::Result<engine::Image> readFrame(SDL_Renderer* renderer);

/// Writes `frame` to `file` as an opaque PNG (alpha set to 255: a frame is
/// what the screen shows), atomically: the file holds the old or the whole
/// new picture. The error, also said on stderr, names the file.
engine::Status writeFramePng(engine::Image frame, const std::string& file);

}  // namespace desktop

/*
 * Reads back what a renderer has drawn as an RGBA image, and saves such an image as a PNG. The two
 * steps share no state: the image from readFrame() can go straight to writeFramePng(). Both return
 * their errors, but only the writing step also logs them.
 */
#include "app/sdl/frame_capture.h"

#include <SDL.h>

#include <string_view>

#include "engine/base/log.h"
#include "engine/platform/file_io.h"
#include "engine/resources/png_codec.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"renderer"};
}  // namespace

namespace desktop {

engine::Result<engine::Image> readFrame(SDL_Renderer* renderer) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    return engine::Error{std::string("cannot read the frame: ") + SDL_GetError()};
  }
  // Checked before the buffer is sized, so an output outside the limits ends here and not in a
  // huge allocation.
  if (!engine::imageSizeWithinLimits(width, height)) {
    return engine::Error{"cannot read the frame: its size " + std::to_string(width) + " x " +
                         std::to_string(height) + " is outside the image limits"};
  }
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // RGBA32 names the byte order in memory, R first on any endianness. Rows are packed without
  // padding, hence the pitch of width * 4: 960 x 540 takes 2,073,600 bytes.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                           width * 4) != 0) {
    return engine::Error{std::string("cannot read the frame: ") + SDL_GetError()};
  }
  return image;
}

engine::Status writeFramePng(engine::Image frame, const std::string& file) {
  const auto fail = [&](const std::string& why) -> engine::Status {
    engine::Error error{"screenshot \"" + file + "\": " + why};
    engine::logError(kLog, error.message);
    return error;
  };
  // Alpha is the fourth byte of each pixel. The frame came by value, so a caller's own copy keeps
  // its alpha.
  for (std::size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
  const auto png = engine::encodePng(frame, engine::PngCompression::kFast);
  if (!png) return fail(png.error());
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (auto written = engine::writeOutputFile(file, bytes, 0644); !written) {
    return fail(written.error());
  }
  return engine::Done{};
}

}  // namespace desktop

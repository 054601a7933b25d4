// Feeds arbitrary bytes to the PNG decoder; it must fail cleanly or return a consistent image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/resources/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = engine::decodePng({data, size}, "fuzz.png");
  if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
    std::abort();
  }
  return 0;
}

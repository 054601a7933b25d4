// Feeds arbitrary text to the Tiled map reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/tmx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto map = engine::readTmx(text, "fuzz.tmx");
  if (map) {
    for (const auto& layer : map->layers) {
      if (layer.gids.size() != static_cast<std::size_t>(layer.width) * layer.height) std::abort();
    }
  }
  return 0;
}

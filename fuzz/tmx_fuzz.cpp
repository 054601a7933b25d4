// Feeds arbitrary text to the Tiled map reader: up to the first NUL byte the
// map, after it the text of every external tileset the map names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/file_utils.h"
#include "engine/resources/tmx_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  const std::string tileset(split == std::string_view::npos ? "" : input.substr(split + 1));
  auto map = engine::readTmx(text, "map/fuzz.tmx", [&tileset](const std::string& name) {
    // Whatever the map names, it stays inside the asset tree.
    if (!engine::FileUtils::checkAssetName(name)) std::abort();
    return engine::Result<std::string>(tileset);
  });
  if (!map) abortUnlessFitForATerminal(map.error());
  if (map) {
    for (const auto& layer : map->layers) {
      if (layer.gids.size() != static_cast<std::size_t>(layer.width) * layer.height) std::abort();
    }
  }
  return 0;
}

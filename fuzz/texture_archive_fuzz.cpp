// Feeds arbitrary bytes to the texture-archive reader, with and without a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/resources/texture_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ArchiveKey key{{0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210}};
  for (const std::optional<engine::ArchiveKey>& k :
       {std::optional<engine::ArchiveKey>{}, std::optional{key}}) {
    auto image = engine::decodeTextureArchive({data, size}, k, "fuzz.pvr.ccz");
    if (image &&
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
      std::abort();
    }
  }
  return 0;
}

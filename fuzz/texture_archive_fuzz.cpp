// Feeds arbitrary bytes to the texture-archive reader: without a key, with a
// made-up one, and with the key the game's archives are enciphered with, so
// that mutations of the real archives in the corpus reach the inflater.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/resources/archive_key.h"
#include "engine/resources/texture_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ArchiveKey key{{0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210}};
  static const engine::ArchiveKey game = engine::configuredArchiveKey();
  for (const std::optional<engine::ArchiveKey>& k :
       {std::optional<engine::ArchiveKey>{}, std::optional{key}, std::optional{game}}) {
    auto image = engine::decodeTextureArchive({data, size}, k, "fuzz.pvr.ccz");
    if (image &&
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
      std::abort();
    }
  }
  return 0;
}

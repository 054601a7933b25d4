// Feeds arbitrary text to the property-list parser and the sprite-sheet reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/plist_reader.h"
#include "fuzz/fuzz_support.h"

// Checks one parse two ways: a rejection by its message, an accepted sheet by the geometry of each
// frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto sheet = engine::readSpriteSheet(text, "fuzz.plist");
  if (!sheet) abortUnlessFitForATerminal(sheet.error());
  if (sheet) {
    for (const auto& frame : sheet->frames) {
      // Negating the whole condition makes a NaN x or width abort too, since NaN >= 0 is false.
      if (!(frame.rect.x >= 0 && frame.rect.width >= 0 && std::isfinite(frame.offsetX)))
        std::abort();
    }
  }
  return 0;
}

// Feeds arbitrary text to the replay reader; what it accepts it writes back
// and reads again to the same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = replay::parseReplay(text);
  if (read) {
    const auto again = replay::parseReplay(replay::formatReplay(*read));
    if (!again || again->frames.size() != read->frames.size() ||
        again->store.size() != read->store.size())
      std::abort();
  }
  return 0;
}

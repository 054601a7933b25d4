// Feeds arbitrary text to the replay reader, whole and as a stream of small
// chunks (the first byte chooses their size); what it accepts it writes back
// and reads again to the same frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/replay/replay.h"
#include "app/replay/replay_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = replay::parseReplay(text);
  if (read) {
    const auto again = replay::parseReplay(replay::formatReplay(*read));
    if (!again || again->frames.size() != read->frames.size() ||
        again->store.size() != read->store.size() || again->ended != read->ended ||
        again->trailing.size() != read->trailing.size())
      std::abort();
  }
  // In chunks of 1 to 16 bytes the reader comes to the same end.
  const std::size_t chunk = size > 0 ? 1 + data[0] % 16 : 1;
  std::string_view rest = text;
  auto reader = replay::ReplayReader::open([&rest, chunk](char* into, std::size_t room) {
    const std::size_t got = std::min({chunk, room, rest.size()});
    std::memcpy(into, rest.data(), got);
    rest.remove_prefix(got);
    return engine::Result<std::size_t>(got);
  });
  if (!reader) {
    if (read) std::abort();
    return 0;
  }
  std::size_t frames = 0;
  for (;;) {
    auto frame = (*reader)->next();
    if (!frame) {
      if (read) std::abort();
      return 0;
    }
    if (!*frame) break;
    ++frames;
  }
  if (!read || frames != read->frames.size() || (*reader)->ended() != read->ended) std::abort();
  return 0;
}

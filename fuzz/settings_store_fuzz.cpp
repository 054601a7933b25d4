// Feeds arbitrary bytes to the settings file reader. Besides never crashing,
// a file that is accepted must be in its one canonical spelling: writing the
// entries back gives the same bytes, and reading those gives the same entries.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/platform/settings_format.h"

namespace {

void check(std::string_view bytes) {
  const auto parsed = engine::parseSettingsStore(bytes);
  if (!parsed) return;
  const std::string written = engine::serializeSettingsStore(*parsed);
  if (written != bytes) __builtin_trap();
  const auto reread = engine::parseSettingsStore(written);
  if (!reread || *reread != *parsed) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  // Random bytes almost never carry a matching checksum; the same bytes with
  // a correct checksum line appended reach the entry parser behind it.
  char line[32];
  std::snprintf(line, sizeof line, "crc32 %08lx\n", ::crc32(0L, data, static_cast<uInt>(size)));
  check(std::string(bytes) + line);
  return 0;
}

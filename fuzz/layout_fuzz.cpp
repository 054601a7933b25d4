// Feeds arbitrary text to the UI layout reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/layout_reader.h"
#include "fuzz/fuzz_support.h"

// Views the input in place, with no terminating NUL added, so the length alone bounds the text;
// only a rejected layout's message is checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto layout = engine::readLayout(text, "fuzz.ExportJson");
  if (!layout) abortUnlessFitForATerminal(layout.error());
  return 0;
}

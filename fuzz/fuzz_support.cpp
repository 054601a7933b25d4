// Linked into every fuzz target. A reader logs one line for each input it
// rejects, which is most of what a fuzzer feeds it: a long run would write
// gigabytes of stderr, and the crash report would drown in it.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogMuted(true);
  return 0;
}

void abortUnlessFitForATerminal(std::string_view message) {
  if (message.size() > 2000) std::abort();
  // Quoting leaves printable text as it is, but for the backslashes it doubles.
  std::string text(message);
  text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
  if (engine::printableText(text, std::numeric_limits<std::size_t>::max()) != text) std::abort();
}

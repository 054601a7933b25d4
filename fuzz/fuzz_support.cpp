// Linked into every fuzz target. A reader logs one line for each input it
// rejects, which is most of what a fuzzer feeds it: a long run would write
// gigabytes of stderr, and the crash report would drown in it.
#include "engine/base/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogMuted(true);
  return 0;
}

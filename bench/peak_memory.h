#pragma once

// The process's peak resident size, as the memory rows report it.

#include <sys/resource.h>

/// The largest resident size this process has had so far, in MiB.
inline double peakResidentMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in KiB
}

#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>

// A store file made of `body` (header and entry lines) followed by a correct
// checksum line, so that a test can reach the checks behind the checksum.
inline std::string sealedStore(const std::string& body) {
  const auto crc =
      ::crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  char line[32];
  std::snprintf(line, sizeof line, "crc32 %08lx\n", static_cast<unsigned long>(crc));
  return body + line;
}

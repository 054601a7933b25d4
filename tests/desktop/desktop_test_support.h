/*
 * Gives the desktop tests a generated WAV tone, built in memory so that no sound file is needed,
 * and brings the shared temporary folder and stderr helpers into desktop_test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/stderr_capture.h"
#include "tests/support/temp_folder.h"

namespace desktop_test {

using ::TempFolder;

// A mono 16-bit PCM WAV file of a 440 Hz tone lasting `seconds`.
inline std::string toneWav(double seconds, int rateHz = 22050) {
  const auto samples = static_cast<std::uint32_t>(seconds * rateHz);
  std::string out;
  // A 44-byte header and two bytes a sample: one second at 22050 Hz makes 44144 bytes.
  out.reserve(44 + std::size_t{samples} * 2);
  // Appends the lowest bytes of v, least significant first, as WAV requires.
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const auto rate = static_cast<std::uint32_t>(rateHz);
  out += "RIFF";
  // Counts what follows this field: the 36 remaining header bytes and the samples.
  put(36 + samples * 2, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  out += "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rateHz);
    // Through int16_t first, because converting a negative double straight to an unsigned type is
    // undefined.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
  }
  return out;
}

using testing_support::lineCount;
using testing_support::stderrOf;

}  // namespace desktop_test

#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

/// A RIFF WAVE file: 16-bit PCM, mono.
std::vector<std::uint8_t> wavFile(const Sound& sound);

/// An MPEG-1/2 layer III file at `kbps`, mono. Empty when the encoder fails.
std::vector<std::uint8_t> mp3File(const Sound& sound, int kbps = 96);

}  // namespace assetgen

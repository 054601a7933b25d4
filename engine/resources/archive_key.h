#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The 128-bit key of enciphered texture archives, as four 32-bit words k0 … k3.
struct ArchiveKey {
  std::array<std::uint32_t, 4> words{};

  friend bool operator==(const ArchiveKey&, const ArchiveKey&) = default;
};

/// Parses "0x5a17c3e1,0x9b2d4f60,0x13e8a7c5,0x6f0b92d4": four words of 1 to 8 hex digits,
/// each with an optional "0x" or "0X", separated by commas; spaces around the words
/// are allowed. Null for anything else.
std::optional<ArchiveKey> parseArchiveKey(std::string_view text);

/// The key this run should use: the environment variable GAME_ARCHIVE_KEY when it is
/// set and valid (an invalid one is reported on stderr and ignored), else the key the
/// game was built with (the CMake setting GAME_ARCHIVE_KEY).
ArchiveKey configuredArchiveKey();

/// Sets the key that readers of enciphered archives use from now on. The game calls it
/// once, before the first archive is read. Safe to call from any thread.
void setArchiveKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3);

/// The key last given to setArchiveKey; null until it has been called. Safe to call
/// from any thread (the texture loader reads it).
std::optional<ArchiveKey> currentArchiveKey();

}  // namespace engine

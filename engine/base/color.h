#pragma once

#include <cstdint>

namespace engine {

/// An opaque colour of three bytes.
struct Color3B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

/// A colour with alpha, four bytes (alpha 255 = opaque, not premultiplied).
struct Color4B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

inline constexpr Color3B kWhite3B{255, 255, 255};
inline constexpr Color4B kWhite4B{255, 255, 255, 255};

}  // namespace engine

#pragma once

namespace engine {

/// A width and a height in single-precision floats (design points unless
/// said otherwise).
struct Size {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  /// Exact comparison of both dimensions.
  constexpr bool operator==(const Size&) const = default;

  static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

}  // namespace engine

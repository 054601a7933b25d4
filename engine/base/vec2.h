#pragma once

#include <cmath>

namespace engine {

/// A 2D point or vector of single-precision floats, in design points unless
/// said otherwise (x to the right, y up). All arithmetic stays in float, like
/// the game's own.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  /// Exact comparison of both coordinates.
  constexpr bool operator==(const Vec2&) const = default;

  /// x·x + y·y.
  constexpr float lengthSquared() const { return x * x + y * y; }
  /// Euclidean length.
  float length() const { return std::sqrt(lengthSquared()); }
  /// Distance to `o`.
  float distance(const Vec2& o) const { return (*this - o).length(); }
  /// Squared distance to `o`.
  constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
  /// The unit vector of the same direction; the zero vector stays zero.
  Vec2 getNormalized() const {
    const float len = length();
    if (len == 0.0f) return *this;
    return {x / len, y / len};
  }
  /// Normalises in place (see getNormalized).
  void normalize() { *this = getNormalized(); }
  /// Dot product.
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  /// z of the 3D cross product: x·o.y − y·o.x (positive when `o` lies counter-clockwise).
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  /// Angle of this vector from +x in radians, counter-clockwise positive: atan2(y, x).
  float getAngle() const { return std::atan2(y, x); }
  /// Signed angle in radians that turns this vector onto `o` (counter-clockwise positive).
  float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }

  static const Vec2 ZERO;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};

constexpr Vec2 operator*(float s, const Vec2& v) {
  return v * s;
}

}  // namespace engine

/*
 * Pins the conventions of Vec2, Rect and AffineTransform with values worked out by hand. Results
 * that are exact in float are mostly compared for equality, while those that pass through a square
 * root or a rotation get a tolerance. The tests share only kPi and expectNear, so they depend on
 * no order. Between them they fix the sign of angles, whether edges belong to a rectangle and the
 * order in which transforms combine.
 */
#include "engine/base/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The default tolerance suits coordinates of a few tens; callers tighten it for unit vectors and
// loosen it where a transform and its inverse add up rounding.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Vec2, Arithmetic) {
  const Vec2 a(3.0f, 4.0f);
  EXPECT_EQ(a + Vec2(1, 2), Vec2(4, 6));
  EXPECT_EQ(a - Vec2(1, 2), Vec2(2, 2));
  EXPECT_EQ(-a, Vec2(-3, -4));
  EXPECT_EQ(a * 2.0f, Vec2(6, 8));
  EXPECT_EQ(2.0f * a, Vec2(6, 8));
  EXPECT_EQ(a / 2.0f, Vec2(1.5f, 2.0f));
  EXPECT_FLOAT_EQ(a.length(), 5.0f);
  EXPECT_FLOAT_EQ(a.lengthSquared(), 25.0f);
  EXPECT_FLOAT_EQ(a.distance(Vec2(0, 0)), 5.0f);
  EXPECT_FLOAT_EQ(a.dot(Vec2(2, 1)), 10.0f);
  // cross() is x1 * y2 - y1 * x2, so turning from +x to +y is positive and swapping the operands
  // flips the sign.
  EXPECT_FLOAT_EQ(Vec2(1, 0).cross(Vec2(0, 1)), 1.0f);
  EXPECT_FLOAT_EQ(Vec2(0, 1).cross(Vec2(1, 0)), -1.0f);
}

TEST(Vec2, NormalizedAndAngle) {
  struct Case {
    Vec2 v;
    Vec2 unit;
    float angle;
  };
  // Angles are in radians and reach from -π to π: (-2, 0) gives +π, and (-3, -3) gives -3π/4, not
  // 5π/4.
  const Case cases[] = {
      {{0, 0}, {0, 0}, 0.0f},  // a zero vector stays zero
      {{400, 0}, {1, 0}, 0.0f}, {{0, -7}, {0, -1}, -kPi / 2},
      {{-2, 0}, {-1, 0}, kPi},  {{-3, -3}, {-std::sqrt(0.5f), -std::sqrt(0.5f)}, -3 * kPi / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.v.x << ", " << c.v.y << ")");
    expectNear(c.v.getNormalized(), c.unit, 1e-6f);
    EXPECT_NEAR(c.v.getAngle(), c.angle, 1e-6f);
  }
  EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), kPi / 2, 1e-6f);
}

TEST(Rect, ContainsPointWithInclusiveEdges) {
  const Rect r(10, 20, 100, 50);
  EXPECT_FLOAT_EQ(r.getMidX(), 60.0f);
  EXPECT_FLOAT_EQ(r.getMaxY(), 70.0f);
  struct Case {
    Vec2 p;
    bool inside;
  };
  // The rectangle spans x 10 to 110 and y 20 to 70. Both extreme corners count as inside, and each
  // miss is outside on one axis only.
  const Case cases[] = {{{10, 20}, true},     {{110, 70}, true},     {{60, 45}, true},
                        {{9.99f, 45}, false}, {{60, 70.01f}, false}, {{111, 20}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;
  }
}

TEST(Rect, IntersectsWhenTouchingAndUnions) {
  const Rect a(0, 0, 10, 10);
  EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5)));  // a shared corner
  EXPECT_TRUE(a.intersectsRect(Rect(2, 2, 1, 1)));    // inside
  EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
  // The corners of the union are (0, -5) and (25, 10), hence a size of 25 by 15.
  EXPECT_EQ(a.unionWithRect(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
}

TEST(AffineTransform, ConcatAppliesFirstThenSecond) {
  const auto translate = AffineTransform::makeTranslation(10, 0);
  const auto scale = AffineTransform::makeScale(2, 3);
  // Translating first gives (11, 1), which scales to (22, 3); scaling first gives (2, 3), which
  // moves to (12, 3).
  expectNear(AffineTransform::concat(translate, scale).apply({1, 1}), {22, 3});
  expectNear(AffineTransform::concat(scale, translate).apply({1, 1}), {12, 3});
  // translated() puts the translation first, in the transform's own frame.
  expectNear(scale.translated(10, 0).apply({1, 1}), {22, 3});
  // A quarter turn counter-clockwise takes +x to +y.
  expectNear(AffineTransform::makeRotation(kPi / 2).apply({1, 0}), {0, 1}, 1e-6f);
}

TEST(AffineTransform, InverseUndoesAndSingularGivesIdentity) {
  const auto t = AffineTransform::makeTranslation(5, -3).rotated(0.7f).scaled(2, -0.5f);
  const Vec2 p(13, 29);
  expectNear(t.inverted().apply(t.apply(p)), p, 1e-3f);
  // A scale of 0 flattens x, so no inverse exists and the identity stands in for it.
  EXPECT_TRUE(AffineTransform::makeScale(0, 1).inverted().isIdentity());
}

TEST(AffineTransform, RectBoundsOfARotatedRect) {
  // The turn maps (x, y) to (-y, x), so the corner (4, 2) lands on (-2, 4) and the box swaps width
  // and height.
  const Rect box = AffineTransform::makeRotation(kPi / 2).applyToRect(Rect(0, 0, 4, 2));
  EXPECT_NEAR(box.getMinX(), -2, 1e-5f);
  EXPECT_NEAR(box.getMaxX(), 0, 1e-5f);
  EXPECT_NEAR(box.getMinY(), 0, 1e-5f);
  EXPECT_NEAR(box.getMaxY(), 4, 1e-5f);
}

}  // namespace
}  // namespace engine

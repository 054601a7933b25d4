#include "game/collision/polygon_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Points = std::vector<Vec2>;

Points box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon polygonOf(const Points& points) {
  return Polygon{static_cast<std::int32_t>(points.size()), points.data()};
}

// Every vertex order that describes the same polygon: each starting vertex,
// in both windings. The answer must not depend on which one a file holds.
std::vector<Points> orderings(const Points& points) {
  std::vector<Points> all;
  Points turned = points;
  for (int winding = 0; winding < 2; ++winding) {
    for (std::size_t shift = 0; shift < turned.size(); ++shift) {
      all.push_back(turned);
      std::rotate(turned.begin(), turned.begin() + 1, turned.end());
    }
    std::reverse(turned.begin(), turned.end());
  }
  return all;
}

struct OverlapCase {
  const char* name;
  Points a;
  Points b;
  bool overlap;
};

// Expected answers by hand: where the shapes are separated, the comment
// names the axis and the gap on it.
const OverlapCase kCases[] = {
    // The normal (1, 0) of the vertical edges: a spans x 0 … 1, b 2 … 3, gap 1.
    {"squares apart", box(0, 0, 1, 1), box(2, 0, 3, 1), false},
    // Sharing the edge x = 1: the gap is exactly 0, which does not separate.
    {"squares sharing an edge", box(0, 0, 1, 1), box(1, 0, 2, 1), true},
    {"squares sharing a corner", box(0, 0, 1, 1), box(1, 1, 2, 2), true},
    {"square inside a square", box(0, 0, 4, 4), box(1, 1, 2, 2), true},
    {"crossing bars", box(0, 1, 4, 2), box(1, 0, 2, 4), true},
    // The boxes overlap, but on the slanted edge's normal (−2, −2) the
    // triangle spans −4 … 0 and the square −10 … −6: gap 2.
    {"separated along a diagonal", {{0, 0}, {2, 0}, {0, 2}}, box(1.5f, 1.5f, 2.5f, 2.5f), false},
    // The same square moved to touch the slanted edge at (1, 1): gap 0.
    {"touching a diagonal", {{0, 0}, {2, 0}, {0, 2}}, box(1, 1, 2, 2), true},
    // Diamonds around (0, 0) and (3, 0) of half-diagonal 1: on the normal of
    // their facing edges, |x| + |y| sums, they are 1 apart.
    {"diamonds apart",
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
     {{4, 0}, {3, 1}, {2, 0}, {3, -1}},
     false},
    {"diamonds touching",
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
     {{3, 0}, {2, 1}, {1, 0}, {2, -1}},
     true},
    // A repeated vertex gives a zero edge and a zero axis, which never
    // separates; the other edges still decide.
    {"repeated vertex, overlapping", {{0, 0}, {0, 0}, {2, 0}, {0, 2}}, box(0.5f, 0.5f, 1, 1), true},
    {"repeated vertex, apart", {{0, 0}, {0, 0}, {2, 0}, {0, 2}}, box(3, 0, 4, 1), false},
    // Large map coordinates, as the game tests them: 1 point apart at x ≈ 2000.
    {"far out on the map", box(1990, 800, 2000, 900), box(2001, 850, 2100, 950), false},
};

TEST(PolygonCollision, DecidesEveryCaseAlikeInEveryVertexOrderAndArgumentOrder) {
  for (const OverlapCase& c : kCases) {
    for (const Points& a : orderings(c.a)) {
      for (const Points& b : orderings(c.b)) {
        EXPECT_EQ(PolygonCollision::polygonCollision(polygonOf(a), polygonOf(b)), c.overlap)
            << c.name;
        EXPECT_EQ(PolygonCollision::polygonCollision(polygonOf(b), polygonOf(a)), c.overlap)
            << c.name << ", arguments swapped";
      }
    }
  }
}

TEST(PolygonCollision, APolygonWithoutVerticesOverlapsNothing) {
  const Points big = box(-10, -10, 10, 10);
  const Polygon empty{0, big.data()};  // the points are there but not used
  EXPECT_FALSE(PolygonCollision::polygonCollision(empty, polygonOf(big)));
  EXPECT_FALSE(PolygonCollision::polygonCollision(polygonOf(big), empty));
  EXPECT_FALSE(PolygonCollision::polygonCollision(empty, empty));
}

TEST(PolygonCollision, HelpersProjectAndMeasureGaps) {
  EXPECT_EQ(PolygonCollision::vectPerp(Vec2(3, 1)), Vec2(-1, 3));
  EXPECT_EQ(PolygonCollision::vectSub(Vec2(5, 2), Vec2(1, 4)), Vec2(4, -2));
  EXPECT_EQ(PolygonCollision::vectDot(Vec2(2, 3), Vec2(4, -1)), 5.0f);

  // Extremes anywhere in the list, not only at vertex 0: dots 3, −2, 8, 2.5.
  const Points points{{1, 1}, {-1, 0}, {3, 2}, {1, 0.5f}};
  float min = 0, max = 0;
  PolygonCollision::projectPolygon(Vec2(2, 1), polygonOf(points), min, max);
  EXPECT_EQ(min, -2.0f);
  EXPECT_EQ(max, 8.0f);

  EXPECT_EQ(PolygonCollision::intervalDistance(0, 1, 3, 4), 2.0f);   // a left of b
  EXPECT_EQ(PolygonCollision::intervalDistance(3, 4, 0, 1), 2.0f);   // a right of b
  EXPECT_EQ(PolygonCollision::intervalDistance(0, 2, 2, 3), 0.0f);   // touching
  EXPECT_EQ(PolygonCollision::intervalDistance(0, 3, 1, 4), -2.0f);  // overlapping
}

}  // namespace

#include "tools/assetgen/collision_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen {
namespace {

long cross(const Quad& q, int i) {
  const auto& a = q[static_cast<std::size_t>(i)];
  const auto& b = q[static_cast<std::size_t>((i + 1) % 4)];
  const auto& c = q[static_cast<std::size_t>((i + 2) % 4)];
  return static_cast<long>(b[0] - a[0]) * (c[1] - b[1]) -
         static_cast<long>(b[1] - a[1]) * (c[0] - b[0]);
}

TEST(ReachQuad, ReachesOutAlongEachOfTheEightFacings) {
  const ReachSpec reach{"slash", 0, 150, 90, 150};
  // Facings clockwise from up, as unit directions (x right, y up).
  const double dirs[8][2] = {{0, 1},  {0.707, 0.707},   {1, 0},  {0.707, -0.707},
                             {0, -1}, {-0.707, -0.707}, {-1, 0}, {-0.707, 0.707}};
  for (int d = 0; d < 8; ++d) {
    const Quad q = reachQuad(reach, d);
    // The far edge's middle lies at the reach along the facing.
    const double fx = (q[1][0] + q[2][0]) / 2.0, fy = (q[1][1] + q[2][1]) / 2.0;
    EXPECT_NEAR(fx, dirs[d][0] * 150, 2.0) << "facing " << d;
    EXPECT_NEAR(fy, dirs[d][1] * 150, 2.0) << "facing " << d;
    // Strictly convex, one winding.
    const long first = cross(q, 0);
    ASSERT_NE(first, 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(cross(q, i) > 0, first > 0) << "facing " << d;
  }
}

TEST(BodyQuad, SpansTheFigureAroundItsCentre) {
  FigureSpec f;
  f.height = 250;
  f.width = 100;
  const Quad q = bodyQuad(f);
  EXPECT_EQ(q[0][0], -q[1][0]);
  EXPECT_EQ(q[0][1], -q[2][1]);
  EXPECT_NEAR(q[2][1] - q[0][1], 250, 30);
  EXPECT_NEAR(q[1][0] - q[0][0], 100, 20);
}

}  // namespace
}  // namespace assetgen

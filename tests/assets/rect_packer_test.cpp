#include "tools/assetgen/rect_packer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Sizes spread like the pictures of an atlas: a few big, many middling, some thin.
std::vector<RectSize> assorted(int count, int scale) {
  std::vector<RectSize> sizes;
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < count; ++i) {
    sizes.push_back({scale / 8 + next(scale), scale / 8 + next(scale + scale / 2)});
  }
  return sizes;
}

struct Covered {
  int x, y, w, h;
};

Covered covered(const RectSize& s, const RectPlace& p) {
  return p.rotated ? Covered{p.x, p.y, s.height, s.width} : Covered{p.x, p.y, s.width, s.height};
}

struct LayoutCase {
  const char* what;
  std::vector<RectSize> sizes;
  int maxSide;
  bool allowRotation;
  double minDensity;  // placed area / page area
};

// Printed by name in the test list, not as the bytes of the object, which
// hold addresses that change from build to build.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.what;
}

class RectLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesEveryRectangleApartWithinTheReportedPage) {
  const LayoutCase& c = GetParam();
  const auto layout = packRects(c.sizes, c.maxSide, c.allowRotation);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->places.size(), c.sizes.size());
  EXPECT_LE(layout->width, c.maxSide);
  EXPECT_LE(layout->height, c.maxSide);
  std::int64_t area = 0;
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    const Covered a = covered(c.sizes[i], layout->places[i]);
    area += static_cast<std::int64_t>(a.w) * a.h;
    if (!c.allowRotation) {
      EXPECT_FALSE(layout->places[i].rotated);
    }
    ASSERT_GE(a.x, 0);
    ASSERT_GE(a.y, 0);
    ASSERT_LE(a.x + a.w, layout->width) << i;
    ASSERT_LE(a.y + a.h, layout->height) << i;
    for (std::size_t j = i + 1; j < c.sizes.size(); ++j) {
      const Covered b = covered(c.sizes[j], layout->places[j]);
      ASSERT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          << i << " and " << j << " overlap";
    }
  }
  EXPECT_GE(static_cast<double>(area) / (static_cast<double>(layout->width) * layout->height),
            c.minDensity);
  // The same input gives the same layout.
  const auto again = packRects(c.sizes, c.maxSide, c.allowRotation);
  ASSERT_TRUE(again);
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    EXPECT_EQ(again->places[i].x, layout->places[i].x);
    EXPECT_EQ(again->places[i].y, layout->places[i].y);
    EXPECT_EQ(again->places[i].rotated, layout->places[i].rotated);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    testing::Values(LayoutCase{"one", {{30, 20}}, 64, true, 1.0},
                    LayoutCase{"equal_squares", std::vector<RectSize>(64, {50, 50}), 4096, true,
                               0.95},
                    LayoutCase{"atlas_like", assorted(40, 200), 4096, true, 0.9},
                    LayoutCase{"atlas_like_upright", assorted(40, 200), 4096, false, 0.85},
                    LayoutCase{"many_small", assorted(150, 30), 4096, true, 0.9},
                    // Strips longer than a square page is wide, laid along its longer side.
                    LayoutCase{"strips", std::vector<RectSize>(12, {10, 300}), 4096, true, 0.9}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.what); });

TEST(PackRects, TurnsARectangleWhenOnlyThatFitsThemAll) {
  // A wide and a tall one: side by side or one above the other they need a page longer
  // than 64 on a side, unless one of them lies the other way.
  const std::vector<RectSize> sizes = {{60, 20}, {20, 60}};
  EXPECT_FALSE(packRects(sizes, 64, false));
  const auto layout = packRects(sizes, 64, true);
  ASSERT_TRUE(layout);
  EXPECT_NE(layout->places[0].rotated, layout->places[1].rotated);
}

TEST(PackRects, FailsWhenTheRectanglesDoNotFit) {
  EXPECT_FALSE(packRects({{70, 70}}, 64, true));
  EXPECT_FALSE(packRects(std::vector<RectSize>(5, {40, 40}), 64, true));
  EXPECT_TRUE(packRects(std::vector<RectSize>(5, {40, 40}), 128, true));
  EXPECT_FALSE(packRects({{0, 10}}, 64, true));
}

TEST(PackRects, PrefersAPageWithinWhatEveryPhoneTakesWhenItCostsNoMore) {
  // Forty strips 1000 wide: one column would be 2400 high, two columns are 2000 wide
  // and half as high, the same area.
  const auto layout = packRects(std::vector<RectSize>(40, {1000, 60}), 4096, true);
  ASSERT_TRUE(layout);
  EXPECT_LE(layout->width, 2048);
  EXPECT_LE(layout->height, 2048);
}

}  // namespace
}  // namespace assetgen

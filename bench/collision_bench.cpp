// The costs of a hit test: the attack polygon read from the collision data
// (the parsed file kept, against parsing it on every call as a game without
// the cache would), and the convex-overlap test itself against the general
// polygon intersection of Boost.Geometry on the same quadrilaterals.
#include <benchmark/benchmark.h>

#include <array>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "engine/platform/file_utils.h"
#include "game/collision/collision_file_cache.h"
#include "game/collision/polygon_collision.h"

namespace {

// Every call reads the polygon of another facing and step, as the combo does.
void attackPolygons(benchmark::State& state, bool caching) {
  engine::FileUtils::getInstance().setSearchPaths({GAME_BENCH_ASSET_DIR});
  setCollisionFileCaching(caching);
  clearCollisionFileCache();
  int call = 0;
  for (auto _ : state) {
    const auto dir = static_cast<DIR>(call % 8);
    const int step = 1 + call / 8 % 5;
    benchmark::DoNotOptimize(PolygonCollision::getHeroNormalAttackPolygon(1, dir, step));
    ++call;
  }
  setCollisionFileCaching(true);
  clearCollisionFileCache();
  engine::FileUtils::resetInstance();
}

void BM_AttackPolygonFromKeptParse(benchmark::State& state) {
  attackPolygons(state, true);
}
BENCHMARK(BM_AttackPolygonFromKeptParse);

void BM_AttackPolygonParsedEveryCall(benchmark::State& state) {
  attackPolygons(state, false);
}
BENCHMARK(BM_AttackPolygonParsedEveryCall)->Unit(benchmark::kMicrosecond);

// Two overlapping quadrilaterals, the second turned a little, and a pair
// apart, as an attack reach meets enemy bodies near and far.
constexpr std::array<engine::Vec2, 4> kReach = {{{0, 0}, {120, 0}, {120, 60}, {0, 60}}};
constexpr std::array<engine::Vec2, 4> kNear = {{{100, 20}, {160, 10}, {170, 90}, {110, 100}}};
constexpr std::array<engine::Vec2, 4> kFar = {{{300, 20}, {360, 10}, {370, 90}, {310, 100}}};

void BM_OverlapTestSeparatingAxes(benchmark::State& state) {
  const Polygon reach{4, kReach.data()};
  const Polygon near{4, kNear.data()};
  const Polygon far{4, kFar.data()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(PolygonCollision::polygonCollision(reach, near));
    benchmark::DoNotOptimize(PolygonCollision::polygonCollision(reach, far));
  }
}
BENCHMARK(BM_OverlapTestSeparatingAxes);

using BoostPoint = boost::geometry::model::d2::point_xy<float>;
using BoostPolygon = boost::geometry::model::polygon<BoostPoint>;

BoostPolygon boostPolygon(const std::array<engine::Vec2, 4>& points) {
  BoostPolygon polygon;
  for (const engine::Vec2& p : points) boost::geometry::append(polygon, BoostPoint(p.x, p.y));
  boost::geometry::correct(polygon);  // closed, in Boost's winding
  return polygon;
}

void BM_OverlapTestBoostGeometry(benchmark::State& state) {
  const BoostPolygon reach = boostPolygon(kReach);
  const BoostPolygon near = boostPolygon(kNear);
  const BoostPolygon far = boostPolygon(kFar);
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::geometry::intersects(reach, near));
    benchmark::DoNotOptimize(boost::geometry::intersects(reach, far));
  }
}
BENCHMARK(BM_OverlapTestBoostGeometry);

}  // namespace

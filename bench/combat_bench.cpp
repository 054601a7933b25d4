// The cost of combat's two hot paths:
// - one normal hit resolved against a full field of 90 enemies, all within
//   the 300-point pre-test (so every one asks for its body polygon), with the
//   parsed collision files kept and with the files read and parsed on every
//   call, side by side;
// - the separating-axis test against boost::geometry::intersects on the same
//   convex quadrilaterals, side by side.

#include <benchmark/benchmark.h>

#include <array>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/battle_stage.h"
#include "engine/platform/file_utils.h"
#include "game/actors/actor_animation_names.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/collision/collision_file_cache.h"
#include "game/collision/polygon_collision.h"

namespace {

constexpr int kEnemies = 90;
const engine::Vec2 kHeroAt{1440.0f, 810.0f};

// A battle scene with the built game's collision data and 90 enemies of
// map 1's kinds standing in a half ring 280 points behind the hero, which
// faces up: each is tested (within 300 points) and missed (behind the
// reach), so that every resolution does the same work and changes nothing.
class CloseField {
 public:
  CloseField() {
    engine::FileUtils::getInstance().setSearchPaths({GAME_ASSET_DIR});
    for (int kind : {1, 3, 4, 5})
      bench_support::addActorFrames("npc" + std::to_string(kind), "pao", 8);
    bench_support::addBarFrames({"xuetiao01.png", "xuetiao02.png"});
    bench_support::addActorFrames("hero1", "zhan", kStandFrameCount);

    HelloWorld& world = stage_.buildField(kHeroAt);
    const int kinds[4] = {1, 3, 4, 5};
    for (int i = 0; i < kEnemies; ++i) {
      engine::RefPtr<GEnemy> enemy = GEnemy::create(kinds[i % 4]);
      const float angle = -3.1415926f * (static_cast<float>(i) + 0.5f) / kEnemies;
      enemy->setPosition(kHeroAt + engine::Vec2(std::cos(angle), std::sin(angle)) * 280.0f);
      world.tileMap->addChild(enemy);
      world.enemyVect.pushBack(enemy);
    }
    world.hitTestObserver = [this](const std::vector<engine::Vec2>&, bool hit) { hits_ += hit; };
    stage_.start();
  }

  ~CloseField() {
    setCollisionFileCaching(true);
    engine::FileUtils::getInstance().setSearchPaths({});
  }

  HelloWorld& world() { return stage_.world(); }
  int hits() const { return hits_; }

 private:
  bench_support::BattleStage stage_;
  int hits_ = 0;
};

void normalHit(benchmark::State& state, bool caching) {
  CloseField field;
  setCollisionFileCaching(caching);
  HelloWorld& world = field.world();
  for (auto _ : state) world.heroNormalAttackCollision(kHeroAt);
  state.counters["enemies tested"] = static_cast<double>(world.enemyVect.size());
  // 0 when the ring is where it should be: nothing hit, nothing changed.
  state.counters["hits"] = field.hits();
}

void BM_NormalHitCachedFiles(benchmark::State& state) {
  normalHit(state, true);
}
BENCHMARK(BM_NormalHitCachedFiles);

void BM_NormalHitParsingEveryCall(benchmark::State& state) {
  normalHit(state, false);
}
BENCHMARK(BM_NormalHitParsingEveryCall);

// Pairs of convex quadrilaterals as the game tests them (bodies and reaches
// of 40 to 300 points, anywhere near each other), about half overlapping.
struct QuadPairs {
  std::vector<std::array<engine::Vec2, 4>> a, b;

  QuadPairs() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(40.0f, 300.0f), turn(0.0f, 6.2831853f),
        offset(-250.0f, 250.0f), skew(0.6f, 1.0f);
    auto quad = [&](engine::Vec2 centre) {
      // A trapezoid turned by a random angle: convex, counter-clockwise.
      const float w = size(random), h = size(random), k = skew(random), t = turn(random);
      const engine::Vec2 local[4] = {
          {-w / 2, -h / 2}, {w / 2, -h / 2}, {k * w / 2, h / 2}, {-k * w / 2, h / 2}};
      std::array<engine::Vec2, 4> out;
      for (int i = 0; i < 4; ++i) {
        out[i] = centre + engine::Vec2(local[i].x * std::cos(t) - local[i].y * std::sin(t),
                                       local[i].x * std::sin(t) + local[i].y * std::cos(t));
      }
      return out;
    };
    for (int i = 0; i < 1024; ++i) {
      a.push_back(quad({1000.0f, 800.0f}));
      b.push_back(quad({1000.0f + offset(random), 800.0f + offset(random)}));
    }
  }
};

const QuadPairs& quadPairs() {
  static const QuadPairs pairs;
  return pairs;
}

void BM_PolygonCollision(benchmark::State& state) {
  const QuadPairs& pairs = quadPairs();
  std::size_t i = 0, overlaps = 0;
  for (auto _ : state) {
    const Polygon a{4, pairs.a[i].data()}, b{4, pairs.b[i].data()};
    const bool hit = PolygonCollision::polygonCollision(a, b);
    benchmark::DoNotOptimize(hit);
    overlaps += hit;
    i = (i + 1) % pairs.a.size();
  }
  state.counters["overlapping"] =
      benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PolygonCollision);

void BM_BoostGeometryIntersects(benchmark::State& state) {
  namespace bg = boost::geometry;
  // Counter-clockwise, open rings: the same points, in the same order.
  using Point = bg::model::d2::point_xy<float>;
  using Quad = bg::model::polygon<Point, false, false>;
  const QuadPairs& pairs = quadPairs();
  auto toQuad = [](const std::array<engine::Vec2, 4>& points) {
    Quad quad;
    for (const engine::Vec2& p : points) bg::append(quad.outer(), Point(p.x, p.y));
    return quad;
  };
  std::vector<Quad> a, b;
  for (std::size_t i = 0; i < pairs.a.size(); ++i) {
    a.push_back(toQuad(pairs.a[i]));
    b.push_back(toQuad(pairs.b[i]));
  }
  std::size_t i = 0, overlaps = 0, disagreements = 0;
  for (auto _ : state) {
    const bool hit = bg::intersects(a[i], b[i]);
    benchmark::DoNotOptimize(hit);
    overlaps += hit;
    i = (i + 1) % a.size();
  }
  // Both answer alike on every pair (checked outside the timing).
  for (std::size_t k = 0; k < a.size(); ++k) {
    const Polygon pa{4, pairs.a[k].data()}, pb{4, pairs.b[k].data()};
    disagreements += bg::intersects(a[k], b[k]) != PolygonCollision::polygonCollision(pa, pb);
  }
  state.counters["overlapping"] =
      benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
  state.counters["disagreements"] = static_cast<double>(disagreements);
}
BENCHMARK(BM_BoostGeometryIntersects);

}  // namespace

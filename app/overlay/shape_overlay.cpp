#include "app/overlay/shape_overlay.h"

#include <algorithm>
#include <utility>

#include "app/headless/scene_query.h"
#include "app/overlay/body_shapes.h"
#include "app/overlay/outline_pen.h"
#include "engine/core/director.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"

namespace overlay {
namespace {

constexpr engine::Color4B kHeroColour{80, 255, 120, 255};
constexpr engine::Color4B kEnemyColour{255, 255, 255, 220};
constexpr engine::Color4B kCreatureColour{80, 220, 255, 255};
constexpr engine::Color4B kBulletColour{255, 150, 40, 255};
constexpr engine::Color4B kHitColour{255, 40, 40, 255};
constexpr engine::Color4B kMissColour{255, 230, 40, 255};
constexpr float kBodyWidth = 1.5f;
constexpr float kTraceWidth = 2.5f;

// The frames run so far at the frame interval: the overlay never reads the
// game's clock, whose readings a replay records and gives back in order.
double nowSeconds() {
  const engine::Director* director = engine::Director::getInstance();
  return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

// `polygon` (relative to `at`, a point of the map) in world space.
std::vector<engine::Vec2> onScreen(const engine::Node& map,
                                   const std::vector<engine::Vec2>& polygon, engine::Vec2 at) {
  std::vector<engine::Vec2> points;
  points.reserve(polygon.size());
  for (const engine::Vec2& p : polygon) points.push_back(map.convertToWorldSpace(p + at));
  return points;
}

}  // namespace

ShapeOverlay::ShapeOverlay() : traces_(std::make_shared<Traces>()) {}

ShapeOverlay::~ShapeOverlay() {
  stop();
}

void ShapeOverlay::dropOldTraces() {
  const double now = nowSeconds();
  std::erase_if(*traces_,
                [now](const Trace& trace) { return now - trace.atSeconds > kTraceSeconds; });
}

void ShapeOverlay::watch() {
  // Also when nothing is drawn for a while, what was recorded stays small.
  dropOldTraces();
  HelloWorld* battle = HelloWorld::single;
  // A scene that took another one's place (even at the same address) comes
  // without an observer.
  if (!battle || (battle == watched_ && battle->hitTestObserver)) return;
  traces_->clear();
  watched_ = battle;
  battle->hitTestObserver = [traces = traces_](const std::vector<engine::Vec2>& polygonOnMap,
                                               bool hit) {
    traces->push_back(Trace{polygonOnMap, hit, nowSeconds()});
  };
}

void ShapeOverlay::stop() {
  if (watched_ && HelloWorld::single == watched_) watched_->hitTestObserver = nullptr;
  watched_ = nullptr;
  traces_->clear();
}

std::size_t ShapeOverlay::tracesShown() const {
  return traces_->size();
}

void ShapeOverlay::draw(engine::DrawList& list) {
  dropOldTraces();
  const HelloWorld* battle = runner::runningBattle();
  if (!battle || !battle->tileMap || !battle->hero) return;
  const engine::Node& map = *battle->tileMap;
  const Hero& hero = *battle->hero;

  OutlinePen pen{kEnemyColour, kBodyWidth};
  for (const GEnemy* enemy : battle->enemyVect)
    pen.outline(list, onScreen(map, enemyBody(*enemy), enemy->getPosition()));
  pen.color = kCreatureColour;
  for (const GEnemy* enemy : battle->npc16Vect)
    pen.outline(list, onScreen(map, enemyBody(*enemy), enemy->getPosition()));
  pen.color = kHeroColour;
  pen.outline(list, onScreen(map, heroBody(hero), hero.getPosition()));
  if (!hero.normalBulletVect.empty()) {
    pen.color = kBulletColour;
    const std::vector<engine::Vec2> reach = normalAttackReach(hero);
    for (const engine::Sprite* bullet : hero.normalBulletVect)
      pen.outline(list, onScreen(map, reach, bullet->getPosition()));
  }

  pen.width = kTraceWidth;
  for (const Trace& trace : *traces_) {
    pen.color = trace.hit ? kHitColour : kMissColour;
    pen.outline(list, onScreen(map, trace.polygonOnMap, engine::Vec2()));
  }
}

}  // namespace overlay

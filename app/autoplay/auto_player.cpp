#include "app/autoplay/auto_player.h"

#include <cmath>
#include <limits>
#include <utility>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/actors/angles.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"
#include "game/panels/ui_bar_layer.h"

namespace autoplay {
namespace {

// Moves of the knob smaller than this are not worth an event.
constexpr float kStickSlackPoints = 0.5f;

using Code = engine::EventTouch::EventCode;

// The player's time: the frames run so far at the frame interval. It never
// reads the game's clock, whose readings a replay records and gives back in
// order: a reading of the player's would shift the game's.
double nowSeconds() {
  const engine::Director* director = engine::Director::getInstance();
  return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

void queueOnDirector(Code code, int id, engine::Vec2 at) {
  engine::Director::getInstance()->queueTouches(code, {engine::TouchPoint{id, at}});
}

}  // namespace

AutoPlayer::AutoPlayer(std::uint64_t seed, TouchSink touches, ReachTest reaches)
    : wander_(seed),
      touches_(touches ? std::move(touches) : TouchSink(queueOnDirector)),
      reaches_(std::move(reaches)) {}

void AutoPlayer::liftTaps() {
  for (const Tap& down : down_) touches_(Code::Ended, down.id, down.at);
  down_.clear();
}

void AutoPlayer::releaseStick() {
  if (stickAt_) touches_(Code::Ended, kStickTouchId, *stickAt_);
  stickAt_.reset();
  stickJustDown_ = false;
}

void AutoPlayer::letGo() {
  liftTaps();
  releaseStick();
}

bool AutoPlayer::tapDue(double lastSeconds, double intervalSeconds) const {
  return nowSeconds() - lastSeconds >= intervalSeconds;
}

void AutoPlayer::tap(int id, engine::Vec2 at, double& lastSeconds, double intervalSeconds) {
  if (!tapDue(lastSeconds, intervalSeconds)) return;
  lastSeconds = nowSeconds();
  touches_(Code::Began, id, at);
  down_.push_back(Tap{id, at});
}

void AutoPlayer::steer(const std::optional<float>& degrees, const GRocker* rocker) {
  if (!degrees || !rocker) {
    releaseStick();
    return;
  }
  // A joystick that lost the touch (a new battle scene, a touch that went
  // down outside it) is pressed again.
  if (stickAt_ && !stickJustDown_ && !rocker->isActive) releaseStick();
  const engine::Vec2 centre = rocker->convertToWorldSpace(rocker->centerPoint);
  const engine::Vec2 knob = centre + unitVectorForDegrees(*degrees) * kStickReachPoints;
  if (!stickAt_) {
    // Down straight at the knob's place: inside the circle, so it takes hold.
    touches_(Code::Began, kStickTouchId, knob);
    stickAt_ = knob;
    stickJustDown_ = true;
    return;
  }
  stickJustDown_ = false;
  if (stickAt_->distance(knob) < kStickSlackPoints) return;
  touches_(Code::Moved, kStickTouchId, knob);
  stickAt_ = knob;
}

void AutoPlayer::beforeFrame() {
  liftTaps();
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;

  if (runner::runningTitle()) {
    releaseStick();
    // A look at the title first, as a person would take.
    const double now = nowSeconds();
    if (!titleSinceSeconds_) titleSinceSeconds_ = now;
    if (now - *titleSinceSeconds_ < kTitleLookSeconds) return;
    if (engine::Node* start = runner::findFrontMostByName(scene, kStartButtonName))
      tap(kStartTouchId, runner::worldCentreOf(*start), lastStartSeconds_, kStartIntervalSeconds);
    return;
  }
  titleSinceSeconds_.reset();
  HelloWorld* world = runner::runningBattle();
  if (!world) {
    releaseStick();
    return;
  }
  const double now = nowSeconds();
  // When the last attack ended, by the frame the player saw its lastTime
  // change (it reads no clock of its own: see nowSeconds).
  if (world->lastTime != lastTimeSeen_) {
    lastTimeSeen_ = world->lastTime;
    lastTimeSeenAtSeconds_ = now;
  }
  const std::int64_t sinceLastEnd = world->lastTime == 0
                                        ? std::numeric_limits<std::int64_t>::max()
                                        : std::llround((now - lastTimeSeenAtSeconds_) * 1000.0);
  const int step = world->hero ? nextComboStep(*world->hero, sinceLastEnd) : 1;
  const BattleIntent intent = decideBattle(*world, reaches_, wander_, focus_, now, step);
  steer(intent.walkDegrees, world->getChildByTag<GRocker>(kRockerTag));
  // The buttons are looked for only when a tap is due: the look walks the
  // whole field.
  if (intent.pressAttack && tapDue(lastAttackSeconds_, kTapIntervalSeconds)) {
    if (engine::Node* button = runner::findFrontMostByTag(scene, kAttackButtonTag))
      tap(kAttackTouchId, runner::worldCentreOf(*button), lastAttackSeconds_, kTapIntervalSeconds);
  }
  if (intent.tapPanel) {
    engine::Node* panel = runner::findFrontMostByTag(world, intent.tapPanel->tag);
    if (engine::Node* button =
            panel ? runner::findFrontMostByName(panel, intent.tapPanel->button) : nullptr)
      tap(kPanelTouchId, runner::worldCentreOf(*button), lastPanelSeconds_, kPanelIntervalSeconds);
  }
  if (intent.pressSkill && tapDue(lastSkillSeconds_, kTapIntervalSeconds)) {
    if (engine::Node* button = runner::findFrontMostByName(world->uiBar.get(), kSkillButtonName))
      tap(kSkillTouchId, runner::worldCentreOf(*button), lastSkillSeconds_, kTapIntervalSeconds);
  }
}

}  // namespace autoplay

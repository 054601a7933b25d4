#include "engine/core/director.h"

#include <algorithm>
#include <cassert>

#include "engine/core/renderer.h"
#include "engine/core/scene.h"

namespace engine {

Director* Director::getInstance() {
  // Never destroyed: nodes held by static objects may be released during
  // the program's end, and their destructors still need the managers.
  static Director* const instance = new Director;
  return instance;
}

Director::Director() : clock_(std::make_shared<RealClock>()) {}

Director::~Director() = default;

// --- View ------------------------------------------------------------------------

Size Director::getVisibleSize() const {
  return view_ ? view_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
  return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getWinSize() const {
  return view_ ? view_->getDesignResolutionSize() : Size::ZERO;
}

void Director::setAnimationInterval(double seconds) {
  assert(seconds > 0.0 && "setAnimationInterval: the interval must be positive");
  if (seconds > 0.0) interval_ = seconds;
}

void Director::setClock(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<RealClock>();
  clock_ = std::move(clock);
  virtualClock_ = dynamic_cast<VirtualClock*>(clock_.get());
  haveLastFrame_ = false;
}

// --- Scenes ----------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) {
  assert(scene && "runWithScene: null scene");
  if (!scene) return;
  if (runningScene_ || nextScene_) {
    replaceScene(std::move(scene));
    return;
  }
  runningScene_ = std::move(scene);
  runningScene_->onEnter();
}

void Director::replaceScene(RefPtr<Scene> scene) {
  assert(scene && "replaceScene: null scene");
  if (scene) nextScene_ = std::move(scene);
}

void Director::performSceneChange() {
  RefPtr<Scene> next = std::move(nextScene_);
  if (next == runningScene_) return;
  if (RefPtr<Scene> old = std::move(runningScene_)) {
    old->onExit();
    old->cleanup();
    keepAliveUntilEndOfFrame(std::move(old));
  }
  runningScene_ = std::move(next);
  runningScene_->onEnter();
}

// --- Frames ----------------------------------------------------------------------

void Director::startAnimation() {
  if (animating_) return;
  animating_ = true;
  // The time spent stopped is not game time.
  haveLastFrame_ = false;
}

double Director::advanceTime() {
  if (virtualClock_) {
    virtualClock_->advance(interval_);
    return interval_;
  }
  const double now = clock_->now().toSeconds();
  const double dt =
      haveLastFrame_ ? std::clamp(now - lastFrameSeconds_, 0.0, kMaxFrameSeconds) : 0.0;
  lastFrameSeconds_ = now;
  haveLastFrame_ = true;
  return dt;
}

void Director::runFrame() {
  if (!animating_) {
    if (virtualClock_) virtualClock_->advance(interval_);
    return;
  }
  const double dt = advanceTime();
  deltaTime_ = dt;
  ++totalFrames_;
  scheduler_.beginFrame(totalFrames_);
  actionManager_.beginFrame(totalFrames_);

  if (nextScene_) performSceneChange();
  tasks_.runPending();
  dispatchInput();
  if (!paused_) {
    // Input dispatch (with the tasks and the scene change before it), the
    // action pass and the scheduler pass are each followed by a catch-up that
    // gives the actions they started their zero-length first step in this
    // same frame; a callback that pauses the game loop defers the zero steps
    // still due until it resumes.
    actionManager_.catchUp();
    actionManager_.update(static_cast<float>(dt));
    if (!paused_) actionManager_.catchUp();
    scheduler_.update(static_cast<float>(dt));
    if (!paused_) actionManager_.catchUp();
  }
  {
    // Moved out first: a destructor may keep something else alive, which
    // then lives to the end of the next frame.
    const std::vector<RefPtr<Ref>> released = std::move(keepAlive_);
    keepAlive_.clear();
  }
  if (renderer_ && runningScene_) renderer_->render(*runningScene_);
}

// --- Input -----------------------------------------------------------------------

void Director::queueTouchBegan(int id, const Vec2& location) {
  queueTouches(EventTouch::EventCode::Began, {{id, location}});
}

void Director::queueTouchMoved(int id, const Vec2& location) {
  queueTouches(EventTouch::EventCode::Moved, {{id, location}});
}

void Director::queueTouchEnded(int id, const Vec2& location) {
  queueTouches(EventTouch::EventCode::Ended, {{id, location}});
}

void Director::queueTouchCancelled(int id, const Vec2& location) {
  queueTouches(EventTouch::EventCode::Cancelled, {{id, location}});
}

void Director::queueTouches(EventTouch::EventCode code, std::vector<TouchPoint> points) {
  if (points.empty()) return;
  input_.emplace_back(TouchInput{code, std::move(points)});
}

void Director::queueKeyPressed(KeyCode code) {
  input_.emplace_back(KeyInput{code, true});
}

void Director::queueKeyReleased(KeyCode code) {
  input_.emplace_back(KeyInput{code, false});
}

void Director::dispatchInput() {
  // Events queued by the handlers themselves wait for the next frame.
  const auto batch = std::move(input_);
  input_.clear();
  for (const auto& item : batch) {
    if (const auto* touch = std::get_if<TouchInput>(&item)) {
      eventDispatcher_.dispatchTouches(touch->code, touch->points);
    } else {
      const auto& key = std::get<KeyInput>(item);
      eventDispatcher_.dispatchKey(key.code, key.pressed);
    }
  }
}

// --- Lifetime --------------------------------------------------------------------

void Director::keepAliveUntilEndOfFrame(RefPtr<Ref> object) {
  if (object) keepAlive_.push_back(std::move(object));
}

void Director::reset() {
  nextScene_.reset();
  if (RefPtr<Scene> old = std::move(runningScene_)) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  eventDispatcher_.removeAllEventListeners();
  eventDispatcher_.forgetTouches();
  input_.clear();
  while (!keepAlive_.empty()) {
    const std::vector<RefPtr<Ref>> released = std::move(keepAlive_);
    keepAlive_.clear();
  }
  // Copied: a hook may register or remove hooks.
  const auto hooks = resetHooks_;
  for (const auto& [id, hook] : hooks) hook();
  tasks_.clear();

  clock_ = std::make_shared<RealClock>();
  virtualClock_ = nullptr;
  renderer_.reset();
  view_.reset();
  interval_ = kDefaultFrameIntervalSeconds;
  deltaTime_ = 0.0;
  haveLastFrame_ = false;
  paused_ = false;
  animating_ = true;
  displayStats_ = false;
  totalFrames_ = 0;
  scheduler_.beginFrame(0);
  actionManager_.beginFrame(0);
}

int Director::addResetHook(std::function<void()> hook) {
  const int id = nextHookId_++;
  if (hook) resetHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Director::removeResetHook(int id) {
  std::erase_if(resetHooks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine

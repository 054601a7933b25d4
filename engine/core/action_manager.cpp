#include "engine/core/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::addAction(RefPtr<Action> action, Node* target) {
  assert(action && target && "addAction: null action or target");
  if (!action || !target) return nullptr;
  if (action->managed_ || action->isStarted()) action = action->clone();
  action->managed_ = true;
  action->startWithTarget(target);
  Action* raw = action.get();
  entries_.push_back({std::move(action), target, frame_, false, false});
  ++perTarget_[target];
  ++unstarted_;
  return raw;
}

bool ActionManager::retire(Entry& entry, bool callStop) {
  entry.retired = true;
  ++retired_;
  if (!entry.started) --unstarted_;
  if (auto it = perTarget_.find(entry.target); it != perTarget_.end() && --it->second == 0) {
    perTarget_.erase(it);
  }
  entry.target = nullptr;
  entry.action->managed_ = false;
  if (entry.action.get() == stepping_) {
    // The action is inside its own step; it is stopped when the step returns.
    steppingStopped_ = callStop;
    return false;
  }
  return callStop;
}

template <class Match>
void ActionManager::removeMatching(Match match, bool firstOnly, bool callStop) {
  // Mark first, stop after: a stop() must not see the list half-changed.
  std::vector<RefPtr<Action>> stopped;
  for (Entry& entry : entries_) {
    if (entry.retired || !match(entry)) continue;
    if (retire(entry, callStop)) stopped.push_back(entry.action);
    if (firstOnly) break;
  }
  for (const RefPtr<Action>& action : stopped) action->stop();
  compact();
}

void ActionManager::compact() {
  if (updating_ || retired_ == 0) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.retired; });
  retired_ = 0;
}

void ActionManager::removeAllActions() {
  removeMatching([](const Entry&) { return true; }, false, true);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  if (!perTarget_.contains(target)) return;
  removeMatching([target](const Entry& e) { return e.target == target; }, false, true);
}

void ActionManager::removeAction(const Action* action) {
  if (!action) return;
  removeMatching([action](const Entry& e) { return e.action.get() == action; }, true, true);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  if (!perTarget_.contains(target)) return;
  removeMatching(
      [tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; },
      true, true);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  if (!perTarget_.contains(target)) return;
  removeMatching(
      [tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; },
      false, true);
}

void ActionManager::dropAllActionsFromTarget(const Node* target) {
  if (!perTarget_.contains(target)) return;
  removeMatching([target](const Entry& e) { return e.target == target; }, false, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (!perTarget_.contains(target)) return nullptr;
  for (const Entry& entry : entries_) {
    if (!entry.retired && entry.target == target && entry.action->getTag() == tag) {
      return entry.action.get();
    }
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const auto it = perTarget_.find(target);
  return it == perTarget_.end() ? 0 : it->second;
}

bool ActionManager::stepsThisFrame(const Entry& entry) const {
  return !passDone_ && entry.addedFrame < frame_ && entry.target->getEnteredFrame() < frame_;
}

void ActionManager::stepEntry(std::size_t index, float dt) {
  // Copies, not references: a step may add entries and move the vector.
  Node* target = entries_[index].target;
  const RefPtr<Action> action = entries_[index].action;
  const RefPtr<Node> keepAlive(target);

  stepping_ = action.get();
  steppingStopped_ = false;
  action->step(dt);
  stepping_ = nullptr;

  if (entries_[index].retired) {
    // Stopped from inside its own step.
    if (steppingStopped_) action->stop();
  } else if (action->isDone()) {
    retire(entries_[index], false);
    action->stop();
  }
}

void ActionManager::update(float dt) {
  updating_ = true;
  passDone_ = true;
  // Actions started by this pass's steps wait for the next frame; their zero
  // step comes with the catch-up after this pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (entry.retired || entry.addedFrame >= frame_) continue;
    if (!entry.target->isRunning() || entry.target->getEnteredFrame() >= frame_) continue;
    if (!entry.started) {
      // Started between frames or while paused: this step covers the start,
      // its instant steps at 0 included.
      entry.started = true;
      --unstarted_;
    }
    stepEntry(i, dt);
  }
  updating_ = false;
  compact();
}

void ActionManager::catchUp() {
  if (unstarted_ == 0) return;
  // Not inside update() itself: an older Animate stepping later in the same
  // pass would overwrite the first frame a new one has just shown.
  updating_ = true;
  // Actions started by these zero steps wait for the next catch-up, so that
  // instant actions that start one another cannot loop within one frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (entry.retired || entry.started || !entry.target->isRunning()) continue;
    if (stepsThisFrame(entry)) continue;
    entry.started = true;
    --unstarted_;
    stepEntry(i, 0.0f);
  }
  updating_ = false;
  compact();
}

}  // namespace engine

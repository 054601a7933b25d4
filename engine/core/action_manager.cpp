#include "engine/core/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// The manager whose step is under way (steps run on the main thread only).
ActionManager* steppingManager = nullptr;

// Stopped entries are swept out once they are this many and an eighth of
// the list. Every pass walks past the stopped entries still in the list; a
// sweep moves the entries and touches every action to renumber it, so each
// pass doing one would cost a crowd's whole list each frame, but one every
// few frames, mostly right after a pass has just stepped those actions,
// costs less than walking past a list a third of which has stopped.
constexpr std::size_t kRetiredBeforeSweep = 16;
constexpr std::size_t kListPerRetiredBeforeSweep = 8;

// How many entries ahead a pass asks for the next actions and targets, and
// for what those actions say their steps touch (read from the action, which
// by then has arrived).
constexpr std::size_t kPrefetchAhead = 4;
constexpr std::size_t kTouchesAhead = 2;

// How many stopped actions a pass lets go of at most: more than a crowd
// stops in a frame, few enough that their destruction is not felt.
constexpr std::size_t kReleasedPerPass = 32;

}  // namespace

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::addAction(RefPtr<Action> action, Node* target) {
  assert(action && target && "addAction: null action or target");
  if (!action || !target) return nullptr;
  sweepIfDue();
  if (action->managed_ || action->isStarted()) action = action->clone();
  action->managed_ = true;
  action->startWithTarget(target);
  Action* raw = action.get();
  raw->entryIndex_ = entries_.size();
  pending_.push_back(entries_.size());
  entries_.push_back({std::move(action), target, frame_, false, false, false});
  perTarget_[target].push_back(raw);
  ++unstarted_;
  return raw;
}

ActionManager::Entry* ActionManager::entryOf(const Action* action) {
  if (!action || !action->managed_ || action->entryIndex_ >= entries_.size()) return nullptr;
  Entry& entry = entries_[action->entryIndex_];
  return entry.action.get() == action && !entry.retired ? &entry : nullptr;
}

const std::vector<Action*>* ActionManager::actionsOf(const Node* target) const {
  const auto it = perTarget_.find(target);
  return it == perTarget_.end() || it->second.empty() ? nullptr : &it->second;
}

void ActionManager::retire(Entry& entry, bool callStop) {
  entry.retired = true;
  ++retired_;
  toRelease_.push_back(entry.action->entryIndex_);
  if (!entry.started) --unstarted_;
  if (auto it = perTarget_.find(entry.target); it != perTarget_.end()) {
    std::erase(it->second, entry.action.get());
  }
  entry.target = nullptr;
  entry.action->managed_ = false;
  if (entry.action.get() == stepping_) {
    // The action is inside its own step; it is stopped when the step returns.
    steppingStopped_ = callStop;
    return;
  }
  entry.stopPending = callStop;
}

void ActionManager::stopPending(const std::vector<Action*>& actions) {
  // Entries stay where they are while removing_ is held, and hold their
  // actions, so the pointers are good throughout.
  for (Action* action : actions) {
    Entry& entry = entries_[action->entryIndex_];
    if (entry.action.get() != action || !entry.stopPending) continue;
    entry.stopPending = false;
    action->stop();
  }
}

void ActionManager::retireAll(const std::vector<Action*>& actions, bool callStop) {
  // Mark first, stop after: a stop() must not see the lists half-changed.
  ++removing_;
  for (Action* action : actions) {
    if (Entry* entry = entryOf(action)) retire(*entry, callStop);
  }
  stopPending(actions);
  --removing_;
}

void ActionManager::sweepIfDue() {
  if (retired_ >= kRetiredBeforeSweep && retired_ * kListPerRetiredBeforeSweep >= entries_.size())
    compact();
}

void ActionManager::compact() {
  if (updating_ || removing_ > 0 || retired_ == 0) return;
  // The pending places move with their entries; those of entries that have
  // gone or started are dropped on the way.
  std::size_t kept = 0;
  std::size_t nextPending = 0;
  std::size_t pendingKept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const bool pending = nextPending < pending_.size() && pending_[nextPending] == i;
    if (pending) ++nextPending;
    if (entries_[i].retired) {
      // Destroyed once the list is whole again: a destructor may call in.
      if (entries_[i].action) dying_.push_back(std::move(entries_[i].action));
      continue;
    }
    if (pending && !entries_[i].started) pending_[pendingKept++] = kept;
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    entries_[kept].action->entryIndex_ = kept;
    ++kept;
  }
  entries_.resize(kept);
  pending_.resize(pendingKept);
  toRelease_.clear();
  retired_ = 0;
  ++removing_;
  dying_.clear();
  --removing_;
}

void ActionManager::releaseSome() {
  if (toRelease_.empty()) return;
  // A dying action's destructor may call in (its callback held the last
  // handle of a node, say): the entries must not be swept meanwhile.
  ++removing_;
  std::size_t done = 0;
  std::size_t released = 0;
  while (done < toRelease_.size() && released < kReleasedPerPass) {
    Entry& entry = entries_[toRelease_[done++]];
    if (!entry.retired || entry.stopPending || !entry.action) continue;
    RefPtr<Action> dying = std::move(entry.action);
    ++released;
    // Not `entry` from here on: the destructor may add entries and move the list.
    dying.reset();
  }
  toRelease_.erase(toRelease_.begin(), toRelease_.begin() + static_cast<std::ptrdiff_t>(done));
  --removing_;
}

void ActionManager::removeAllActions() {
  std::vector<Action*> all;
  all.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    if (!entry.retired) all.push_back(entry.action.get());
  }
  retireAll(all, true);
  compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  const auto it = perTarget_.find(target);
  if (it == perTarget_.end() || it->second.empty()) return;
  // Moved out whole: the list is emptied by the retirements anyway.
  std::vector<Action*> actions = std::move(it->second);
  it->second.clear();
  retireAll(actions, true);
  // Its storage goes back for the target's next actions, unless a stop()
  // has started some meanwhile.
  actions.clear();
  if (const auto again = perTarget_.find(target);
      again != perTarget_.end() && again->second.empty())
    again->second.swap(actions);
}

void ActionManager::removeAction(const Action* action) {
  Entry* entry = entryOf(action);
  if (!entry) return;
  retireAll({entry->action.get()}, true);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  const std::vector<Action*>* actions = actionsOf(target);
  if (!actions) return;
  const auto found = std::find_if(actions->begin(), actions->end(),
                                  [tag](const Action* a) { return a->getTag() == tag; });
  if (found != actions->end()) retireAll({*found}, true);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  const std::vector<Action*>* actions = actionsOf(target);
  if (!actions) return;
  std::vector<Action*> tagged;
  for (Action* action : *actions) {
    if (action->getTag() == tag) tagged.push_back(action);
  }
  if (!tagged.empty()) retireAll(tagged, true);
}

void ActionManager::dropAllActionsFromTarget(const Node* target) {
  const auto it = perTarget_.find(target);
  if (it == perTarget_.end()) return;
  std::vector<Action*> actions = std::move(it->second);
  // The target is going away: its list goes too.
  perTarget_.erase(it);
  if (!actions.empty()) retireAll(actions, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const std::vector<Action*>* actions = actionsOf(target);
  if (!actions) return nullptr;
  for (Action* action : *actions) {
    if (action->getTag() == tag) return action;
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const std::vector<Action*>* actions = actionsOf(target);
  return actions ? actions->size() : 0;
}

bool ActionManager::stepsThisFrame(const Entry& entry) const {
  return !passDone_ && entry.addedFrame < frame_ && entry.target->getEnteredFrame() < frame_;
}

void ActionManager::holdSteppingTarget() {
  ActionManager* manager = steppingManager;
  if (manager && manager->steppingTarget_ && !manager->steppingTargetHeld_) {
    manager->steppingTargetHeld_ = RefPtr<Node>(manager->steppingTarget_);
  }
}

// Inlined into the pass, which makes most of its calls.
inline __attribute__((always_inline)) void ActionManager::stepEntry(std::size_t index, float dt) {
  // Not references: a step may add entries and move the vector. The action
  // stays alive in its entry, which no pass sweeps out while it runs.
  Node* target = entries_[index].target;
  Action* action = entries_[index].action.get();
  steppingTarget_ = target;
  if (action->stepMayDestroyTarget()) steppingTargetHeld_ = RefPtr<Node>(target);

  stepping_ = action;
  steppingStopped_ = false;
  bool done = false;
  if (action->neverDone_) {
    action->step(dt);
  } else {
    done = action->stepThenIsDone(dt);
  }
  stepping_ = nullptr;

  if (entries_[index].retired) {
    // Stopped from inside its own step.
    if (steppingStopped_) action->stop();
  } else if (done) {
    retire(entries_[index], false);
    action->stop();
  }
  steppingTarget_ = nullptr;
  // Let go last: this may destroy the target, and with it its actions.
  if (steppingTargetHeld_) RefPtr<Node>(std::move(steppingTargetHeld_)).reset();
}

// Makes `manager` the one whose steps run, for the life of a pass.
class ActionManager::SteppingPass {
 public:
  explicit SteppingPass(ActionManager* manager) : outer_(steppingManager) {
    steppingManager = manager;
  }
  ~SteppingPass() { steppingManager = outer_; }
  SteppingPass(const SteppingPass&) = delete;
  SteppingPass& operator=(const SteppingPass&) = delete;

 private:
  ActionManager* outer_;
};

void ActionManager::update(float dt) {
  const SteppingPass pass(this);
  updating_ = true;
  passDone_ = true;
  // Actions started by this pass's steps wait for the next frame; their zero
  // step comes with the catch-up after this pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The actions and targets lie wherever they were made: asked for a few
    // entries ahead, they are in the cache by the time their step comes.
    if (i + kPrefetchAhead < count) {
      const Entry& ahead = entries_[i + kPrefetchAhead];
      __builtin_prefetch(ahead.action.get());
      if (ahead.target) __builtin_prefetch(ahead.target, 1);
    }
    if (i + kTouchesAhead < count) {
      const Entry& near = entries_[i + kTouchesAhead];
      if (near.action && near.action->stepTouches_)
        __builtin_prefetch(near.action->stepTouches_, 1);
    }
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
  releaseSome();
  sweepIfDue();
}

void ActionManager::catchUp() {
  if (unstarted_ == 0) {
    pending_.clear();
    return;
  }
  // Not inside update() itself: an older Animate stepping later in the same
  // pass would overwrite the first frame a new one has just shown.
  const SteppingPass pass(this);
  updating_ = true;
  // Actions started by these zero steps wait for the next catch-up, so that
  // instant actions that start one another cannot loop within one frame.
  const std::size_t count = pending_.size();
  std::size_t kept = 0;
  for (std::size_t p = 0; p < count; ++p) {
    // By index: a step may add entries (and pending places) and move both lists.
    const std::size_t i = pending_[p];
    Entry& entry = entries_[i];
    if (entry.retired || entry.started) continue;
    if (!entry.target->isRunning() || stepsThisFrame(entry)) {
      pending_[kept++] = i;
      continue;
    }
    entry.started = true;
    --unstarted_;
    stepEntry(i, 0.0f);
  }
  // The places added by the steps follow the ones kept.
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept),
                 pending_.begin() + static_cast<std::ptrdiff_t>(count));
  updating_ = false;
  sweepIfDue();
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class Action;
class Node;

/// Steps every running action once per frame (step 4 of the director's
/// frame, before the scheduled callbacks, unless the game loop is paused), in
/// the order in which they were started.
///
/// An action advances only while its target is running, and starts with the
/// frame after the one in which it was started (or its target entered the
/// stage); one started between frames starts with the next frame. The
/// manager holds a reference to each action and a raw pointer to its target
/// (the target's destructor drops its actions), and keeps both alive while
/// the action steps. A step may stop any actions, its own included (its own
/// stop() then comes when the step returns), start new ones (they first step
/// on the next frame), or remove nodes from the scene.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  /// Starts `action` on `target` and returns it; if the object already runs
  /// somewhere, starts and returns a copy. Null actions or targets are ignored.
  Action* addAction(RefPtr<Action> action, Node* target);
  /// Stops every action of every target.
  void removeAllActions();
  void removeAllActionsFromTarget(const Node* target);
  void removeAction(const Action* action);
  /// Stops the first action of `target` with `tag`.
  void removeActionByTag(int tag, const Node* target);
  /// Stops every action of `target` with `tag`.
  void removeAllActionsByTag(int tag, const Node* target);
  /// Forgets the actions of a target that is being destroyed, without
  /// calling their stop() (which could reach into the dying target).
  void dropAllActionsFromTarget(const Node* target);

  /// The first running action of `target` with `tag`, or null. Non-owning.
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActions() const { return entries_.size() - retired_; }

  /// Opens frame number `frame` (the director's frame counter).
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  /// Steps every eligible action by `dt` seconds.
  void update(float dt);

 private:
  struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    std::uint64_t addedFrame = 0;
    bool retired = false;
  };

  // Marks `entry` retired; returns whether the caller should now stop() it.
  bool retire(Entry& entry, bool callStop);
  template <class Match>
  void removeMatching(Match match, bool firstOnly, bool callStop);
  void compact();

  std::vector<Entry> entries_;
  std::unordered_map<const Node*, std::size_t> perTarget_;
  std::uint64_t frame_ = 0;
  std::size_t retired_ = 0;
  bool updating_ = false;
  const Action* stepping_ = nullptr;
  bool steppingStopped_ = false;
};

}  // namespace engine

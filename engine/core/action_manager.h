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
/// Start. An action started at frame time T (during input dispatch, a posted
/// task, the action pass or the scheduler pass) takes a zero-length first
/// step at T, in the same frame: its instant steps due at 0 run then and an
/// Animate shows its frame 0 then. These zero steps are given by catchUp(),
/// which the director calls after input dispatch, after the action pass and
/// after the scheduler pass, to every action started since the previous
/// catch-up, in start order; an action started during a catch-up waits for
/// the next catch-up or the next frame, so a chain of instant actions that
/// start one another advances at most one link per catch-up. The normal
/// steps begin with the frame after the start, with the elapsed time
/// measured from T: at frame T + k/60 an action has run k/60 s. An action
/// started between frames (or while the game loop was paused) gets no
/// separate zero step: its first normal step, in the next frame that runs
/// the action pass, covers its start.
///
/// Targets. An action advances only while its target is running. One started
/// on a target that is off the stage gets its zero step at the first
/// catch-up after the target enters, and its normal steps from the frame
/// after that. The manager holds a reference to each action and a raw
/// pointer to its target (the target's destructor drops its actions), and
/// keeps both alive while the action steps (the target only where the step
/// may run outside code: see Action::stepMayDestroyTarget). A step, zero
/// steps included, may stop any actions, its own included (its own stop()
/// then comes when the step returns), start new ones, or remove nodes from
/// the scene.
///
/// Cost. Each target's actions are listed on their own, so finding or
/// stopping them does not look at any other; stopped actions leave the
/// stepping list at the end of the next pass. A step allocates nothing and
/// copies no reference.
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
  void beginFrame(std::uint64_t frame) {
    frame_ = frame;
    passDone_ = false;
  }
  /// Steps every eligible action by `dt` seconds: those started before this
  /// frame whose target was running before this frame.
  void update(float dt);
  /// Gives the actions started since the previous catch-up (whose target is
  /// running, and which this frame's update() does not step anyway) their
  /// zero-length first step, in start order. The director calls it, unless
  /// the game loop is paused, after input dispatch, after update() and after
  /// the scheduled callbacks.
  void catchUp();

  /// Keeps the target of the action being stepped (by any manager) alive
  /// until its step ends; called by actions about to run outside code.
  static void holdSteppingTarget();

 private:
  struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    std::uint64_t addedFrame = 0;
    bool retired = false;
    bool started = false;      // has taken its first step (zero or normal)
    bool stopPending = false;  // retired, its stop() still to come
  };

  // Marks `entry` retired and takes it off its target's list; marks it to be
  // stopped unless it is inside its own step (stopped when the step returns).
  void retire(Entry& entry, bool callStop);
  // Calls stop() on the entries of `actions` marked to be stopped.
  void stopPending(const std::vector<Action*>& actions);
  // Retires and stops each of `actions` (not a list of the manager's own,
  // which the retirements change).
  void retireAll(const std::vector<Action*>& actions, bool callStop);
  Entry* entryOf(const Action* action);
  const std::vector<Action*>* actionsOf(const Node* target) const;
  void compact();
  // Lets go of the actions of a few stopped entries (see toRelease_).
  void releaseSome();
  // compact() once enough entries are stopped to be worth the move.
  void sweepIfDue();
  bool stepsThisFrame(const Entry& entry) const;
  // Steps entries_[index] by `dt`, keeping it and its target alive, and
  // retires it when it is done.
  void stepEntry(std::size_t index, float dt);

  class SteppingPass;

  std::vector<Entry> entries_;  // start order
  // Each target's running actions, in start order (a list may stay empty
  // until its target is destroyed, so that the next walk leg need not
  // allocate one again).
  std::unordered_map<const Node*, std::vector<Action*>> perTarget_;
  std::uint64_t frame_ = 0;
  bool passDone_ = false;  // update() has run in the current frame
  std::size_t retired_ = 0;
  std::size_t unstarted_ = 0;  // entries neither retired nor started
  // Where the entries that may still be unstarted are, in start order: a
  // catch-up looks at these alone, not at the whole list. Entries that have
  // started or retired meanwhile leave it at the next catch-up.
  std::vector<std::size_t> pending_;
  // Stopped entries whose actions the manager still holds, in the order they
  // stopped. A few are let go after each pass, so that a sweep, which
  // comes once a good part of the list has stopped, does not destroy them
  // all in one frame.
  std::vector<std::size_t> toRelease_;
  // The actions a sweep takes out, until it has put the list in order.
  std::vector<RefPtr<Action>> dying_;
  bool updating_ = false;
  int removing_ = 0;  // removals under way (entries_ must not move then)
  const Action* stepping_ = nullptr;
  bool steppingStopped_ = false;
  Node* steppingTarget_ = nullptr;
  RefPtr<Node> steppingTargetHeld_;
};

}  // namespace engine

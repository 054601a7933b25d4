#pragma once

#include <functional>

#include "engine/core/action.h"

namespace engine {

/// Calls a function, once, when it is reached. In a sequence the call comes
/// on the frame at which the steps before it have run their time.
class CallFunc : public ActionInstant {
 public:
  /// A call of `function` (an empty function calls nothing).
  static RefPtr<CallFunc> create(std::function<void()> function);

  void update(float t) override;

 protected:
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {
    setStepMayDestroyTarget(false);  // it holds the target itself while it calls
  }
  CallFunc(const CallFunc&) = default;
  RefPtr<Action> doClone() const override;

 private:
  std::function<void()> function_;
};

/// Calls a function with the action's target, once, when it is reached.
class CallFuncN : public ActionInstant {
 public:
  /// A call of `function(target)` (an empty function calls nothing).
  static RefPtr<CallFuncN> create(std::function<void(Node*)> function);

  void update(float t) override;

 protected:
  explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {
    setStepMayDestroyTarget(false);  // it holds the target itself while it calls
  }
  CallFuncN(const CallFuncN&) = default;
  RefPtr<Action> doClone() const override;

 private:
  std::function<void(Node*)> function_;
};

}  // namespace engine

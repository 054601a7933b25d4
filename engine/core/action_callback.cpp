#include "engine/core/action_callback.h"

#include "engine/core/action_manager.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
  return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
  // The action cannot die under its own call: whoever steps it (the action
  // manager, or a sequence the manager steps) holds a reference meanwhile.
  // The function may remove the target, which the rest of the step (a
  // sequence's next steps) still acts on: it is held until the step ends.
  if (!function_) return;
  ActionManager::holdSteppingTarget();
  function_();
}

RefPtr<Action> CallFunc::doClone() const {
  return RefPtr<CallFunc>(new CallFunc(*this));
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
  return RefPtr<CallFuncN>(new CallFuncN(std::move(function)));
}

void CallFuncN::update(float) {
  if (!function_) return;
  ActionManager::holdSteppingTarget();
  function_(getTarget());
}

RefPtr<Action> CallFuncN::doClone() const {
  return RefPtr<CallFuncN>(new CallFuncN(*this));
}

}  // namespace engine

/*
 * Tracks the live application through one pointer, set and cleared by its lifetime.
 */
#include "engine/core/application.h"

#include <cassert>

namespace engine {
namespace {

Application* liveApplication = nullptr;

}  // namespace

Application::Application() {
  assert(liveApplication == nullptr && "only one application may exist at a time");
  liveApplication = this;
}

Application::~Application() {
  // With asserts compiled out, a later instance may hold the pointer.
  if (liveApplication == this) liveApplication = nullptr;
}

Application* Application::getInstance() {
  return liveApplication;
}

}  // namespace engine

// What a reference costs: copying and dropping a handle, as every action
// step and every visit does, with the engine's main-thread count beside a
// lock-prefixed atomic count that a thread-safe handle would need.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/base/ref.h"

namespace {

struct Plain : engine::Ref {};

// The same intrusive count made atomic, for the comparison only.
struct Atomic {
  mutable std::atomic<int> count{1};
  void retain() const { count.fetch_add(1, std::memory_order_relaxed); }
  bool release() const { return count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
};

constexpr int kHandles = 100;

void BM_RefPtrCopyPlainCount(benchmark::State& state) {
  std::vector<engine::RefPtr<Plain>> objects;
  for (int i = 0; i < kHandles; ++i) objects.push_back(engine::makeRef<Plain>());
  for (auto _ : state) {
    for (const auto& object : objects) {
      engine::RefPtr<Plain> copy = object;
      benchmark::DoNotOptimize(copy);
    }
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_RefPtrCopyPlainCount);

void BM_RefPtrCopyAtomicCount(benchmark::State& state) {
  std::vector<Atomic> objects(kHandles);
  for (auto _ : state) {
    for (const auto& object : objects) {
      object.retain();
      benchmark::DoNotOptimize(&object);
      if (object.release()) std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_RefPtrCopyAtomicCount);

}  // namespace

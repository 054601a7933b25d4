// The settings store's flush, which the game makes after every accepted
// attack (blood) and every coin credit (coins and mana): one integer changes,
// then the whole file is replaced atomically and synced to disk on the
// store's writer thread. BM_FlushOneIntegerChanged is what the main thread
// pays (the target: under 50 µs); BM_FlushAndWaitForTheDisk, side by side,
// is the whole durable write, which the main thread no longer waits for.
// The second depends on the file system of the temporary folder (a RAM disk
// makes the sync free).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::SettingsStore;

// A store with `count` integer entries: the game keeps 13 keys.
SettingsStore filledStore(const TempFolder& folder, std::int64_t count) {
  SettingsStore store((folder.path() / "settings.store").string());
  for (std::int64_t i = 0; i < count; ++i) {
    store.setIntegerForKey("key" + std::to_string(i), static_cast<std::int32_t>(i));
  }
  if (!store.flush() || !store.waitForWrites()) std::abort();
  return store;
}

void BM_FlushOneIntegerChanged(benchmark::State& state) {
  const TempFolder folder;
  SettingsStore store = filledStore(folder, state.range(0));
  std::int32_t coins = 0;
  for (auto _ : state) {
    store.setIntegerForKey("key0", ++coins);
    if (!store.flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlushOneIntegerChanged)->Arg(13)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_FlushAndWaitForTheDisk(benchmark::State& state) {
  const TempFolder folder;
  SettingsStore store = filledStore(folder, 13);
  std::int32_t coins = 0;
  for (auto _ : state) {
    store.setIntegerForKey("key0", ++coins);
    if (!store.flush() || !store.waitForWrites()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlushAndWaitForTheDisk)->Unit(benchmark::kMicrosecond);

// A flush with nothing changed writes nothing: the price of a needless call.
void BM_FlushUnchanged(benchmark::State& state) {
  const TempFolder folder;
  SettingsStore store = filledStore(folder, 13);
  for (auto _ : state) benchmark::DoNotOptimize(store.flush());
}
BENCHMARK(BM_FlushUnchanged);

}  // namespace

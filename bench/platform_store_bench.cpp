// The settings store's durable flush, which the game makes after every
// accepted attack (blood) and every coin credit (coins and mana): one integer
// changes, then the whole file is replaced atomically and synced to disk.
// The figures depend on the file system of the temporary folder (a RAM disk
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
  if (!store.flush()) std::abort();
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

// A flush with nothing changed writes nothing: the price of a needless call.
void BM_FlushUnchanged(benchmark::State& state) {
  const TempFolder folder;
  SettingsStore store = filledStore(folder, 13);
  for (auto _ : state) benchmark::DoNotOptimize(store.flush());
}
BENCHMARK(BM_FlushUnchanged);

}  // namespace

#include "game/shell/host_activity.h"

#include <memory>

#include "engine/platform/settings_store.h"
#include "host/bridge/host_bridge.h"

void callHostActivity(std::string_view name) {
  // Asked to leave, the host may end the process at once: what the game
  // saved just before must be on disk first.
  if (name.starts_with("exitGame")) (void)engine::SettingsStore::waitForSharedWrites();
  const std::shared_ptr<host::HostBridge> bridge = host::hostBridge();
  const auto getInstance = bridge->resolveStatic("getInstance", "()Ljava/lang/Object;");
  if (!getInstance) return;
  const host::HostObject activity = bridge->callObject(*getInstance);
  const auto method = bridge->resolveMethod(name, "()V");
  if (!method) return;
  if (activity.isNull()) return;
  bridge->callVoid(activity, *method);
}

std::optional<bool> askHostMusicPlay() {
  const std::shared_ptr<host::HostBridge> bridge = host::hostBridge();
  const auto isMusicPlay = bridge->resolveStatic("isMusicPlay", "()Z");
  if (!isMusicPlay) return std::nullopt;
  return bridge->callBoolean(*isMusicPlay);
}

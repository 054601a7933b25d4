#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ref.h"
#include "game/shell/g_load.h"

namespace engine {
class RecordingAudioBackend;
}
namespace host {
class TestHostBridge;
}

namespace runner {

class HeadlessRunner;

/// What the state of a run is built from, besides the game itself.
struct StateSources {
  double timeSeconds = 0.0;  ///< the run's time
  std::uint64_t frame = 0;   ///< frames run
  /// Every sound call so far; null: an empty list.
  const engine::RecordingAudioBackend* audio = nullptr;
  /// The host's record of calls ("hostCalls"); null: left out.
  const host::TestHostBridge* host = nullptr;
  /// The loading layer that runs, or the last that ran; null before any.
  const GLoad* lastLoading = nullptr;
};

/// The state of the game as one JSON object, members present where they
/// exist (README lists them): time and frame, the scene, the loops, the
/// music flag, the store, every sound and (with a host record) every host
/// call so far, the loading screen (the running one, else the last that ran)
/// and the battle.
std::string buildStateJson(const StateSources& sources);
/// The state of `runner`'s game (a replay's leaves the host calls out).
std::string buildStateJson(const HeadlessRunner& runner);

/// Keeps, frame by frame, what a state dump needs beyond the running scene
/// (the last loading layer), for a program that runs the game itself (the
/// desktop game's --dump).
class GameStateWatcher {
 public:
  /// Call after every frame.
  void afterFrame();
  std::string stateJson(double timeSeconds, std::uint64_t frame,
                        const engine::RecordingAudioBackend* audio) const;

 private:
  engine::RefPtr<GLoad> lastLoading_;
};

}  // namespace runner

#pragma once

#include <cstdint>

namespace engine {

/// Counts the changes that can change which input listeners hear an event,
/// or in what order: a listener registered, removed, enabled or disabled, and
/// a node on the way from a listener's node to its root added, removed,
/// reordered, entering or leaving the stage. The event dispatcher keeps its
/// listener order until this moves. Main thread only, like the scene graph.
inline std::uint64_t listenerOrderVersion = 0;

inline void listenerOrderChanged() {
  ++listenerOrderVersion;
}

}  // namespace engine

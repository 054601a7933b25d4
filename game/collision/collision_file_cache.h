#pragma once

#include <memory>
#include <string_view>

#include "game/collision/collision_file.h"

/// The collision data file `name` of the asset tree, read through the
/// engine's file access and parsed once: later calls with the same search
/// paths get the same parsed file, so a hit test that asks once per enemy
/// costs a lookup, not a parse. Null when the file cannot be read or parsed
/// (said once on stderr; the failure is remembered like a success). The
/// cache is emptied when the engine is reset. Main thread only.
std::shared_ptr<const CollisionFile> loadCollisionFile(std::string_view name);

/// With `on` false, every loadCollisionFile reads and parses the file anew,
/// as a game without the cache would: for measuring what the cache saves.
/// On by default.
void setCollisionFileCaching(bool on);

/// Forgets every parsed file.
void clearCollisionFileCache();

#pragma once

/// The z-order of an actor standing at height `y` on the map: lower actors
/// draw in front of higher ones. It is −y truncated toward zero, with y
/// clamped to ±1e9 first so that no position (however far a knock-back threw
/// it) can overflow an int.
int depthForY(float y);

#pragma once

#include <functional>
#include <vector>

#include "engine/base/geometry.h"

/// Told of every polygon test of an attack, a skill or a strike: the
/// attacker's polygon in map coordinates and whether it hit anything. The
/// debug overlay draws these; the game itself never sets one, and a call
/// must change nothing of the game.
using HitTestObserver =
    std::function<void(const std::vector<engine::Vec2>& polygonOnMap, bool hit)>;

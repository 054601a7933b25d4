#pragma once

#include <optional>
#include <string_view>

/// The game's calls to the host activity, each made with the bridge's steps
/// at the moment of use, on the main thread.

/// Calls the activity's instance operation `name` (descriptor "()V"):
/// resolves the static getInstance, calls it for the activity, resolves the
/// operation, and calls it when the activity is not null. Any failed step
/// makes the whole call a no-op. Used for "exitGame1", "exitGame2" and
/// "pay1" ... "pay13".
void callHostActivity(std::string_view name);

/// The answer of the activity's static isMusicPlay ("()Z"), or nullopt when it
/// cannot be resolved (the caller then keeps its music state).
std::optional<bool> askHostMusicPlay();

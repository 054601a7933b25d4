#pragma once

#include <functional>
#include <optional>

/// The HUD's hero switch: from hero `current`, step through the cycle
/// 1 → 2 → 3 → 1 (`forward`) or 3 → 2 → 1 → 3 (backward) to the first hero
/// for which `isUnlocked` says true. Gives that hero, `current` itself when
/// it is the only unlocked one, and nullopt when none is.
///
/// The search looks at most three heroes, always within 1 to 3: a `current`
/// outside that range (the store is not validated) steps to 1 (forward) or
/// 3 (backward) first, so a bad record can never keep it going round.
std::optional<int> findSwitchHero(int current, bool forward,
                                  const std::function<bool(int)>& isUnlocked);

/// The stored unlock flag "areHeroUnlock<hero>" (false when absent): the
/// switch asks the store, not the progress record.
bool isHeroUnlockStored(int hero);

/*
 * Finds the next selectable hero by a bounded walk round the cycle, and reads unlock flags from
 * the store.
 */
#include "game/panels/hero_switch.h"

#include <string>

#include "game/progress/player.h"

namespace {

constexpr int kHeroKinds = 3;

}  // namespace

std::optional<int> findSwitchHero(int current, bool forward,
                                  const std::function<bool(int)>& isUnlocked) {
  int n = current;
  for (int step = 0; step < kHeroKinds; ++step) {
    n += forward ? 1 : -1;
    if (n < 1 || n > kHeroKinds) n = forward ? 1 : kHeroKinds;
    // From 2 forward the tests run 3, 1, 2, so the current hero is tried last.
    if (isUnlocked(n)) return n;
  }
  return std::nullopt;
}

bool isHeroUnlockStored(int hero) {
  return Player::storedHeroUnlock(hero, false);
}

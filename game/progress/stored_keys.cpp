/*
 * Builds the numbered keys by appending the number, unchecked, to a fixed prefix: grade(2) gives
 * "grade2".
 */
#include "game/progress/stored_keys.h"

namespace storedKeys {

std::string grade(int hero) {
  return "grade" + std::to_string(hero);
}

std::string heroUnlock(int hero) {
  return "areHeroUnlock" + std::to_string(hero);
}

std::string mapUnlock(int map) {
  return "areMapUnlock" + std::to_string(map);
}

}  // namespace storedKeys

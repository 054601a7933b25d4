#pragma once

#include <string>

// The settings store's keys of the player's progress, spelt once: the record
// (Player) reads and writes them, and the programs that show a store name
// them from here.
namespace storedKeys {

inline constexpr char kCurrentBlood[] = "currentBlood";
inline constexpr char kCurrentMana[] = "currentMana";
inline constexpr char kCoinsNumber[] = "coinsNumber";
inline constexpr char kHeroId[] = "heroID";
inline constexpr char kMapNumber[] = "mapNumber";

/// "grade1" … "grade3": the grade of hero `hero`.
std::string grade(int hero);
/// "areHeroUnlock1" … "areHeroUnlock3": whether hero `hero` may be played.
std::string heroUnlock(int hero);
/// "areMapUnlock2", "areMapUnlock3": whether map `map` may be entered.
std::string mapUnlock(int map);

}  // namespace storedKeys

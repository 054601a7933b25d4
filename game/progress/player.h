#pragma once

#include <cstdint>

/// The player's progress: the hero in play, its blood and mana, the coins,
/// the grade of each hero, which heroes and maps are unlocked and which map
/// is chosen. Held by value in the battle scene and mirrored key by key in
/// the shared settings store; this record fixes the stored keys (spelt in
/// stored_keys.h), their types and their defaults, and every write of them
/// in the game goes through its store* functions.
///
/// Stored values are taken as they are: a "heroID" or "mapNumber" outside
/// 1 to 3 is kept here unchanged, and the code that indexes by them guards
/// itself. Main thread only.
class Player {
 public:
  /// Loads every field from the store and writes everything back at once
  /// (saveHeroData, then saveMap), so that after the first battle every key
  /// exists.
  Player();

  /// Loads the three grades and the three hero-unlock flags.
  void initHero();
  /// Writes the hero and progress keys ("currentBlood" ... "areHeroUnlock3")
  /// and flushes the store. Never touches the map keys.
  void saveHeroData();
  /// Loads the two map-unlock flags and the chosen map.
  void initMap();
  /// Writes "areMapUnlock2", "areMapUnlock3" and "mapNumber" and flushes the
  /// store. Never touches the hero keys.
  void saveMap();

  /// Adds the reward of `coins` collected coins: the coins, and manaPerCoin
  /// mana for each (worked in 64 bits, capped at maxMana); stores both and
  /// flushes. Whether mana is full now.
  bool collectCoins(int coins);

  // The stored keys one at a time. The writers do not flush (flushStore
  // does), so that a change of several keys reaches the disk as one.
  static void storeBlood(std::int32_t blood);
  static void storeMana(std::int32_t mana);
  static void storeHeroId(std::int32_t hero);
  static void storeMapNumber(std::int32_t map);
  static void storeGrade(int hero, std::int32_t grade);
  static void storeHeroUnlock(int hero, bool unlocked);
  static void storeMapUnlock(int map, bool unlocked);
  /// Hands what was stored to the store's writer. A failed flush is not the
  /// record's concern: the store reports it on stderr and keeps the values
  /// for the next flush.
  static void flushStore();
  /// The stored grade of `hero`, `absent` when there is none (the record's
  /// own default is 1; a hero read outside a battle takes 0).
  static std::int32_t storedGrade(int hero, std::int32_t absent);
  /// The stored unlock flag of `hero`, `absent` when there is none.
  static bool storedHeroUnlock(int hero, bool absent);
  /// The stored map (default 1) and coin count (default 500, the first start's).
  static std::int32_t storedMapNumber();
  static std::int64_t storedCoinsNumber();

  /// Writes `coins` under "coinsNumber" (no flush). The key holds a signed
  /// 32-bit value: a count beyond that range is stored clamped to it (both
  /// ends), never as its low 32 bits, so the store never holds a wrong count.
  /// Every writer of the key goes through here.
  static void storeCoinsNumber(std::int64_t coins);
  /// The value storeCoinsNumber writes for `coins`.
  static std::int32_t storedCoinsValue(std::int64_t coins);
  /// A bar's percentage for `value` of `maximum`: value × 100 / maximum in
  /// integer division, as every blood and mana bar shows it. Worked in 64
  /// bits, so that any stored value (the store is not validated) gives its
  /// true quotient instead of overflowing; 0 when `maximum` is 0.
  static int barPercent(std::int32_t value, std::int32_t maximum);

  std::int32_t attackBloodCost;  ///< blood spent by each accepted normal attack (10)
  std::int32_t manaPerCoin;      ///< mana gained per coin credited (4)
  std::int32_t maxMana;          ///< full mana (1000); the skill needs exactly this
  std::int32_t maxBlood;         ///< full blood (1000)
  std::int32_t heroID;           ///< the hero kind in play, 1 to 3 ("heroID", default 1)
  std::int32_t currentBlood;     ///< may fall below 0 ("currentBlood", default maxBlood)
  std::int32_t currentMana;      ///< 0 to maxMana ("currentMana", default maxMana)
  std::int64_t coinsNumber;      ///< the coin count ("coinsNumber", default 500)
  std::int32_t grade1;           ///< grade of hero 1 ("grade1", default 1)
  std::int32_t grade2;           ///< grade of hero 2 ("grade2", default 1)
  std::int32_t grade3;           ///< grade of hero 3 ("grade3", default 1)
  bool areHeroUnlock1;           ///< hero 1 may be played (default true)
  bool areHeroUnlock2;           ///< hero 2 may be played (default false)
  bool areHeroUnlock3;           ///< hero 3 may be played (default false)
  bool areMapUnlock2;            ///< map 2 may be entered (default false)
  bool areMapUnlock3;            ///< map 3 may be entered (default false)
  std::int32_t mapNumber;        ///< the chosen map, 1 to 3 ("mapNumber", default 1)
};

/*
 * Compares a battle's separate records of the same facts and returns a line of text for each
 * disagreement. The enemy lists are checked against the per-kind counts and limits, the player's
 * record against the settings store, and the map's children against what the lists, the hero and
 * running actions account for. The checks share nothing but the fault list, to which they append
 * in that order. They only read the battle, so they can run after each frame without changing a
 * replay.
 */
#include "tests/soak/battle_invariants.h"

#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/settings_store.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"

namespace soak {
namespace {

// Kinds run from 1 to 16, so arrays by kind are indexed with kind − 1.
constexpr int kKinds = 16;

std::string kindText(const GEnemy& enemy) {
  return "an enemy of kind " + std::to_string(enemy.kind);
}

void checkLists(const HelloWorld& battle, std::vector<std::string>& faults) {
  // Shared by both walks, so an enemy that sits once in each list is reported as listed twice,
  // just like one repeated within a list.
  std::map<const GEnemy*, int> seen;
  std::array<int, kKinds> live{};
  const auto walk = [&](const engine::RefVector<GEnemy>& list, const char* name, bool npc16) {
    for (const auto& enemy : list) {
      // Reported and skipped, because the checks below read through the pointer.
      if (!enemy) {
        faults.push_back(std::string(name) + " holds a null");
        continue;
      }
      if (++seen[enemy] > 1) faults.push_back(kindText(*enemy) + " is listed twice");
      if ((enemy->kind == 16) != npc16) faults.push_back(kindText(*enemy) + " is in " + name);
      if (enemy->getParent() != battle.tileMap.get())
        faults.push_back(kindText(*enemy) + " in " + name + " is not on the map");
      // A kind outside 1 to 16 would write past the array, so it is left out of the count.
      if (enemy->kind >= 1 && enemy->kind <= kKinds) live[enemy->kind - 1] += 1;
    }
  };
  walk(battle.enemyVect, "enemyVect", false);
  walk(battle.npc16Vect, "npc16Vect", true);

  const int map = battle.player.mapNumber;
  for (int k = 0; k < kKinds; ++k) {
    const std::string kind = "kind " + std::to_string(k + 1);
    if (battle.enemyCounts[k] != live[k]) {
      faults.push_back("enemyCounts of " + kind + " is " + std::to_string(battle.enemyCounts[k]) +
                       " for " + std::to_string(live[k]) + " live");
    }
    // Limits exist for maps 1 to 3 only; the test on the map number keeps the row index within the
    // table.
    if (map >= 1 && map <= 3 && battle.enemyCounts[k] > battle.enemyLimits[map - 1][k]) {
      faults.push_back("enemyCounts of " + kind + " is beyond the map's limit");
    }
  }
}

void checkStore(const HelloWorld& battle, std::vector<std::string>& faults) {
  const Player& player = battle.player;
  if (player.currentMana < 0 || player.currentMana > player.maxMana)
    faults.push_back("currentMana is " + std::to_string(player.currentMana));
  const engine::SettingsStore& store = engine::SettingsStore::getInstance();
  const struct {
    const char* key;
    std::int32_t expected;
  } keys[] = {
      {"currentBlood", player.currentBlood},
      {"currentMana", player.currentMana},
      {"coinsNumber", Player::storedCoinsValue(player.coinsNumber)},
      {"heroID", player.heroID},
  };
  for (const auto& k : keys) {
    // The fallback differs from the expected value in its lowest bit (1000 gives 1001), so a key
    // absent from the store shows up as a mismatch and cannot pass by default.
    const std::int32_t stored = store.getIntegerForKey(k.key, k.expected ^ 1);
    if (stored != k.expected) {
      faults.push_back(std::string("the store's ") + k.key + " is " + std::to_string(stored) +
                       ", the record's " + std::to_string(k.expected));
    }
  }
}

void checkMap(const HelloWorld& battle, std::vector<std::string>& faults) {
  const engine::Node* map = battle.tileMap.get();
  if (!map) return;
  std::set<const engine::Node*> accounted{battle.hero.get(), battle.heroBarLayer.get()};
  for (const auto& child : map->getChildren()) {
    const auto* enemy = dynamic_cast<const GEnemy*>(child);
    if (!enemy) continue;
    // A listed enemy, or a dying one whose removal is under way.
    const bool listed = battle.enemyVect.contains(enemy) || battle.npc16Vect.contains(enemy);
    if (!listed && enemy->getNumberOfRunningActions() == 0) {
      faults.push_back(kindText(*enemy) + " is on the map, in no list, and nothing removes it");
    }
    // Done even for an enemy just reported, so the second pass does not report it and its bar
    // again.
    accounted.insert(enemy);
    accounted.insert(enemy->bloodBarLayer.get());
  }
  // A second pass, because a bar may come before its enemy among the children; all enemies must
  // have claimed their bars first.
  for (const auto& child : map->getChildren()) {
    if (accounted.count(child) != 0) continue;
    // A blood bar whose enemy has gone, a coin that stopped, a bullet that
    // stopped: nothing will ever take them off.
    if (child->getNumberOfRunningActions() == 0) {
      const auto* layer = dynamic_cast<const engine::TMXLayer*>(child);
      if (layer) continue;  // the map's own tile layers
      faults.push_back("a node (tag " + std::to_string(child->getTag()) +
                       ") is on the map with nothing to remove it");
    }
  }
}

}  // namespace

std::vector<std::string> battleInvariantFaults(const HelloWorld& battle) {
  std::vector<std::string> faults;
  checkLists(battle, faults);
  checkStore(battle, faults);
  checkMap(battle, faults);
  return faults;
}

}  // namespace soak

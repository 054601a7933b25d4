/*
 * Reduces the state of a battle to a 64-bit hash and a list of named values, then checks the hash
 * against a recorded one. The battle functions feed fields into a StateHash in a fixed order, and
 * battleCourseState nests the result of battleState before adding its own. The order of the add
 * calls is part of the hash, so moving, adding or dropping one makes recorded hashes stale. Names
 * are not hashed: renaming a member keeps the hash but alters the dump. A match is decided by the
 * hash alone, and the dump file serves to explain a mismatch.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"

namespace actors_test {

// FNV-1a over the exact bits of the state, so that any change shows, and
// the state's members by name, so that a changed hash can say what changed.
class StateHash {
 public:
  using Member = std::pair<std::string, std::string>;

  // Callers widen with std::int64_t{...} because a plain int or bool converts equally well to this
  // overload and to the float one, which makes the call ambiguous. The braces also refuse a
  // narrowing conversion.
  void add(std::string name, std::int64_t value) {
    bytes(&value, sizeof value);
    members_.emplace_back(std::move(name), std::to_string(value));
  }
  void add(std::string name, float value) {
    // The raw bits go in, so 0.0 and -0.0 hash differently although they compare equal.
    bytes(&value, sizeof value);
    char text[32];
    // Nine significant digits are enough to tell any two different finite floats apart, so a
    // changed value also shows in the dump.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    members_.emplace_back(std::move(name), text);
  }
  void add(const std::string& name, engine::Vec2 v) {
    add(name + ".x", v.x);
    add(name + ".y", v.y);
  }
  // `inner`'s hash as one value, and its members under `name`.
  void add(const std::string& name, const StateHash& inner) {
    // Mixes in just the eight bytes of the inner hash. The inner members are copied for the dump
    // without being hashed again; "hero.dir" under "battle" becomes "battle.hero.dir".
    const auto value = static_cast<std::int64_t>(inner.value());
    bytes(&value, sizeof value);
    for (const Member& m : inner.members()) members_.emplace_back(name + "." + m.first, m.second);
  }
  std::uint64_t value() const { return hash_; }
  const std::vector<Member>& members() const { return members_; }

 private:
  void bytes(const void* data, std::size_t size) {
    // Unsigned bytes matter here: a signed 0xff would be sign-extended and flip the upper 56 bits
    // of the hash too.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      // Unsigned overflow wraps modulo 2^64, which the algorithm relies on.
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t hash_ = 14695981039346656037ull;
  std::vector<Member> members_;
};

inline void addEnemies(StateHash& hash, const std::string& list,
                       const engine::RefVector<GEnemy>& enemies) {
  // The size has to be hashed because names are not: without it, one enemy in the first list and
  // none in the second would hash like the reverse. List order counts as well.
  hash.add(list + ".size", static_cast<std::int64_t>(enemies.size()));
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const GEnemy* enemy = enemies.at(i);
    const std::string at = list + "[" + std::to_string(i) + "].";
    hash.add(at + "kind", std::int64_t{enemy->kind});
    hash.add(at + "position", enemy->getPosition());
    hash.add(at + "state", std::int64_t{enemy->getState()});
    hash.add(at + "dir", std::int64_t{enemy->dir});
    hash.add(at + "blood", std::int64_t{enemy->blood});
    hash.add(at + "speed", std::int64_t{enemy->speed});
    hash.add(at + "zOrder", std::int64_t{enemy->getLocalZOrder()});
    hash.add(at + "moveAngle", enemy->moveAngle);
    hash.add(at + "scaleX", enemy->getScaleX());
    hash.add(at + "bloodBar.position", enemy->bloodBarLayer->getPosition());
    hash.add(at + "bloodBar.zOrder", std::int64_t{enemy->bloodBarLayer->getLocalZOrder()});
  }
}

// Where the actors stand and move: the hero, the camera, the spawn tables
// and every enemy.
inline StateHash battleState(const HelloWorld& world) {
  StateHash hash;
  // The hero, its bar layer and the tile map are dereferenced without a check, so the battle must
  // be set up before it is hashed.
  const Hero& hero = *world.hero;
  hash.add("hero.position", hero.getPosition());
  hash.add("hero.state", std::int64_t{hero.getState()});
  hash.add("hero.lastState", std::int64_t{hero.lastState});
  hash.add("hero.dir", std::int64_t{hero.dir});
  hash.add("hero.lastDir", std::int64_t{hero.lastDir});
  hash.add("hero.moveVec", hero.moveVec);
  hash.add("hero.scaleX", hero.getScaleX());
  hash.add("hero.zOrder", std::int64_t{hero.getLocalZOrder()});
  hash.add("heroBars.position", world.heroBarLayer->getPosition());
  hash.add("tileMap.position", world.tileMap->getPosition());
  for (int k = 0; k < 16; ++k) {
    // Labels count from 1 while the arrays count from 0: enemyCounts[0] is listed as
    // "enemyCounts[1]".
    const std::string kind = "[" + std::to_string(k + 1) + "]";
    hash.add("enemyCounts" + kind, std::int64_t{world.enemyCounts[k]});
    hash.add("enemySpawnTimers" + kind, world.enemySpawnTimers[k]);
  }
  addEnemies(hash, "enemyVect", world.enemyVect);
  addEnemies(hash, "npc16Vect", world.npc16Vect);
  hash.add("npc16Scheduled", std::int64_t{world.npc16Scheduled});
  return hash;
}

inline std::uint64_t hashBattle(const HelloWorld& world) {
  return battleState(world).value();
}

// battleState, and what fighting changes besides: the meters, the combo, the
// buttons, the open panels and the battle's statistics.
inline StateHash battleCourseState(const HelloWorld& world) {
  StateHash hash;
  hash.add("battle", battleState(world));
  const Player& player = world.player;
  hash.add("player.currentBlood", std::int64_t{player.currentBlood});
  hash.add("player.currentMana", std::int64_t{player.currentMana});
  hash.add("player.coinsNumber", player.coinsNumber);
  hash.add("hero.attackIndex", std::int64_t{world.hero->attackIndex});
  hash.add("canAttack", std::int64_t{world.canAttack});
  hash.add("canSwitchHero", std::int64_t{world.canSwitchHero});
  for (const engine::Node* child : world.getChildren()) {
    // Children at z-order 2 count as panels, and several give several members of the same name, in
    // child order. With none, nothing is added and the later members move up in the list.
    if (child->getLocalZOrder() == 2) hash.add("panelTag", std::int64_t{child->getTag()});
  }
  const BattleStats& stats = world.stats;
  for (std::size_t k = 0; k < stats.killsByKind.size(); ++k)
    hash.add("stats.killsByKind[" + std::to_string(k + 1) + "]",
             std::int64_t{stats.killsByKind[k]});
  hash.add("stats.coinsEarned", stats.coinsEarned);
  hash.add("stats.skillsUsed", std::int64_t{stats.skillsUsed});
  hash.add("stats.bloodSpent", stats.bloodSpent);
  hash.add("stats.strikesTaken", std::int64_t{stats.strikesTaken});
  hash.add("stats.npc16Collected", std::int64_t{stats.npc16Collected});
  return hash;
}

inline std::uint64_t hashBattleCourse(const HelloWorld& world) {
  return battleCourseState(world).value();
}

inline std::string hexText(std::uint64_t value) {
  // Needs 19 characters: "0x", 16 zero-padded digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Whether `state` hashes to `recordedHash`. The state that was recorded with
// the hash is kept in `expectedDump` (a line "hash 0x…", then one line
// "member value" each); a run whose hash differs writes its own dump beside
// it, as `expectedDump` + ".actual", and names the first members that
// differ. Where no dump is kept yet, a matching run records it.
inline ::testing::AssertionResult matchesRecordedState(const StateHash& state,
                                                       std::uint64_t recordedHash,
                                                       const std::string& expectedDump) {
  const auto dumpOf = [&state] {
    std::ostringstream out;
    out << "hash " << hexText(state.value()) << "\n";
    for (const StateHash::Member& m : state.members()) out << m.first << " " << m.second << "\n";
    return out.str();
  };
  // Opened before anything is written, so it tells whether a dump existed when the check began.
  std::ifstream expectedFile(expectedDump);
  if (state.value() == recordedHash) {
    if (!expectedFile) std::ofstream(expectedDump) << dumpOf();
    return ::testing::AssertionSuccess();
  }
  const std::string actualDump = expectedDump + ".actual";
  // The temporary stream closes at the end of this statement, so the dump is written out before
  // the failure is reported. A later failing run overwrites it.
  std::ofstream(actualDump) << dumpOf();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "state hash " << hexText(state.value()) << ", recorded " << hexText(recordedHash)
          << "; this run's state is in " << actualDump;
  if (!expectedFile) return failure << " (no recorded state in " << expectedDump << ")";

  std::string line;
  std::getline(expectedFile, line);
  // A dump of another hash is only noted; the comparison below still runs against it.
  if (line != "hash " + hexText(recordedHash))
    failure << " (" << expectedDump << " is of another hash: " << line << ")";
  std::vector<StateHash::Member> expected;
  while (std::getline(expectedFile, line)) {
    // Splits at the first space, so member names must not contain one.
    const std::size_t space = line.find(' ');
    if (space != std::string::npos)
      expected.emplace_back(line.substr(0, space), line.substr(space + 1));
  }
  const std::vector<StateHash::Member>& actual = state.members();
  constexpr int kNamed = 5;
  int named = 0;
  failure << "\nfirst members that differ from " << expectedDump << ":";
  // Compares place by place up to the longer list. An inserted or missing member therefore shifts
  // those after it, and the first difference listed is the most telling.
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()) && named < kNamed; ++i) {
    const std::string none = "(none)";
    const bool hasExpected = i < expected.size();
    const bool hasActual = i < actual.size();
    if (hasExpected && hasActual && expected[i] == actual[i]) continue;
    const std::string& name = hasActual ? actual[i].first : expected[i].first;
    failure << "\n  " << name << ": " << (hasExpected ? expected[i].second : none) << " -> "
            << (hasActual ? actual[i].second : none);
    // Different names at one place mean the lists have shifted, so the two values printed belong
    // to different members.
    if (hasExpected && hasActual && expected[i].first != actual[i].first)
      failure << " (recorded as " << expected[i].first << ")";
    ++named;
  }
  return failure;
}

}  // namespace actors_test

// Long play with the invariants checked after every frame: the soak (the
// automatic player walking, attacking, using the skill and collecting on
// each map) and the monkey (seeded random input: any button, stray touches,
// Back, credits, background and foreground too).
// Both are seeded: a failure names its seed and replays from it.
//
// Virtual seconds per run: GAME_SOAK_SECONDS (default 200 on each map, ten
// minutes in all) and GAME_MONKEY_SECONDS (default 300); seeds from
// GAME_SOAK_SEED. Long runs are local: GAME_SOAK_SECONDS=7200 for two hours a map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "engine/base/real_from_chars.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "game/battle/hello_world.h"
#include "tests/soak/battle_invariants.h"
#include "tests/soak/random_player.h"

namespace {

double secondsFromEnvironment(const char* name, double fallback) {
  const char* text = std::getenv(name);
  double seconds = 0;
  if (text == nullptr) return fallback;
  const std::string_view value(text);
  const auto [end, error] =
      engine::realFromChars(value.data(), value.data() + value.size(), seconds);
  return error == std::errc{} && end == value.data() + value.size() && seconds > 0 ? seconds
                                                                                   : fallback;
}

std::uint32_t seedFromEnvironment(std::uint32_t fallback) {
  const char* text = std::getenv("GAME_SOAK_SEED");
  return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

runner::RunnerOptions optionsFor(int mapNumber, std::uint32_t seed) {
  runner::RunnerOptions options;
  options.assetDir = GAME_ASSET_DIR;
  options.seed = seed;
  options.presets.push_back({"mapNumber", std::int32_t{mapNumber}});
  return options;
}

// What the coin rule compares from one frame to the next.
struct CoinSnapshot {
  std::int64_t coins = 0;
  std::int64_t earned = 0;
  std::int64_t credited = 0;
  std::int32_t grades[3] = {};
  bool heroUnlocked[3] = {};
  bool mapUnlocked[2] = {};
  std::int32_t blood = 0;

  static CoinSnapshot of(const HelloWorld& battle, std::int64_t credited) {
    const Player& p = battle.player;
    return {p.coinsNumber,
            battle.stats.coinsEarned,
            credited,
            {p.grade1, p.grade2, p.grade3},
            {p.areHeroUnlock1, p.areHeroUnlock2, p.areHeroUnlock3},
            {p.areMapUnlock2, p.areMapUnlock3},
            p.currentBlood};
  }
};

// The coins the purchases seen between two frames cost, by the game's price
// tables: a grade bought (40 × g + 160, 60 × g + 140, 80 × g + 120 for
// heroes 1 to 3 at grade g), a hero unlocked (2000, 5000), a map unlocked
// (4000, 10000), the blood refilled (100).
std::int64_t pricesPaid(const CoinSnapshot& before, const CoinSnapshot& after) {
  constexpr std::int64_t kGradeGrowth[3] = {40, 60, 80};
  constexpr std::int64_t kGradeBase[3] = {160, 140, 120};
  constexpr std::int64_t kHeroUnlock[3] = {0, 2000, 5000};
  constexpr std::int64_t kMapUnlock[2] = {4000, 10000};
  std::int64_t paid = 0;
  for (int k = 0; k < 3; ++k) {
    for (std::int64_t g = before.grades[k]; g < after.grades[k]; ++g)
      paid += kGradeGrowth[k] * g + kGradeBase[k];
    if (after.heroUnlocked[k] && !before.heroUnlocked[k]) paid += kHeroUnlock[k];
  }
  for (int m = 0; m < 2; ++m) {
    if (after.mapUnlocked[m] && !before.mapUnlocked[m]) paid += kMapUnlock[m];
  }
  if (after.blood == 1000 && before.blood < 1000 && after.blood > before.blood) paid += 100;
  return paid;
}

// Plays `seconds` of virtual time; stops at the first frame that breaks an
// invariant, with what was done just before it. Returns the panels seen.
std::set<int> playAndCheck(runner::HeadlessRunner& runner, soak::RandomPlayer& player,
                           double seconds, bool coinRule, const std::string& what) {
  std::set<int> panelsSeen;
  int last = 0;
  CoinSnapshot before;
  while (runner.timeSeconds() < seconds) {
    player.step();
    const HelloWorld* battle = player.battle();
    // A battle torn down for a map change runs one more frame with its lists
    // already emptied: it is on its way out, and the next one is checked.
    if (!battle || engine::Director::getInstance()->hasPendingScene()) continue;
    for (engine::Node* child : battle->getChildren()) {
      if (child->getLocalZOrder() == 2) panelsSeen.insert(child->getTag());
    }
    std::vector<std::string> faults = soak::battleInvariantFaults(*battle);
    const CoinSnapshot now = CoinSnapshot::of(*battle, player.creditsIntoThisBattle());
    if (coinRule && player.battleNumber() == last) {
      // Coins change only by the game's own rules: each change is a credit,
      // a drop or a price.
      const std::int64_t explained =
          (now.credited - before.credited) + (now.earned - before.earned) - pricesPaid(before, now);
      if (now.coins - before.coins != explained) {
        faults.push_back("coins went from " + std::to_string(before.coins) + " to " +
                         std::to_string(now.coins) + "; credits, drops and prices explain " +
                         std::to_string(explained));
      }
    }
    last = player.battleNumber();
    before = now;
    if (!faults.empty()) {
      ADD_FAILURE() << what << " at t=" << runner.timeSeconds() << ":\n"
                    << faults.front() << "\nlast input:\n"
                    << player.recent();
      break;
    }
  }
  return panelsSeen;
}

TEST(Soak, EveryMapHoldsItsInvariantsUnderLongPlay) {
  const double seconds = secondsFromEnvironment("GAME_SOAK_SECONDS", 200.0);
  for (int map = 1; map <= 3; ++map) {
    const std::uint32_t seed = seedFromEnvironment(100 + map);
    SCOPED_TRACE("map " + std::to_string(map) + ", seed " + std::to_string(seed));
    runner::RunnerOptions options = optionsFor(map, seed);
    options.autoplay = true;
    runner::HeadlessRunner runner(options);
    soak::RandomPlayer player(runner, {seed, false, true});
    (void)playAndCheck(runner, player, seconds, false,
                       "map " + std::to_string(map) + " seed " + std::to_string(seed));
    // It did fight: the battle ran and enemies fell.
    const HelloWorld* battle = runner::runningBattle();
    ASSERT_NE(battle, nullptr);
    int kills = 0;
    for (const int k : battle->stats.killsByKind) kills += k;
    EXPECT_GT(kills, 0);
    EXPECT_GT(battle->stats.bloodSpent, 0);
  }
}

TEST(Monkey, RandomInputAnywhereHoldsTheInvariantsAndTheCoinRule) {
  const double seconds = secondsFromEnvironment("GAME_MONKEY_SECONDS", 300.0);
  const std::uint32_t seed = seedFromEnvironment(7);
  SCOPED_TRACE("seed " + std::to_string(seed));
  runner::HeadlessRunner runner(optionsFor(1, seed));
  soak::RandomPlayer player(runner, {seed, true});
  const std::set<int> panels =
      playAndCheck(runner, player, seconds, true, "monkey seed " + std::to_string(seed));
  // It went through the panels, not only the field.
  EXPECT_GE(panels.size(), 3u);
}

}  // namespace

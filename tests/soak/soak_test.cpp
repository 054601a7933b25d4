// Long random play with the invariants checked after every frame: the soak
// (the player walking, attacking and using the skill on each map) and the
// monkey (stray touches, Back, credits, background and foreground too).
// Both are seeded: a failure names its seed and replays from it.
//
// Virtual seconds per run: GAME_SOAK_SECONDS (default 200 on each map, ten
// minutes in all) and GAME_MONKEY_SECONDS (default 300); seeds from
// GAME_SOAK_SEED. Long runs are local: GAME_SOAK_SECONDS=7200 for two hours a map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "game/battle/hello_world.h"
#include "tests/soak/battle_invariants.h"
#include "tests/soak/random_player.h"

namespace {

double secondsFromEnvironment(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atof(text) > 0 ? std::atof(text) : fallback;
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

// Plays `seconds` of virtual time; stops at the first frame that breaks an
// invariant, with what was done just before it.
void playAndCheck(runner::HeadlessRunner& runner, soak::RandomPlayer& player, double seconds,
                  bool coinRule, const std::string& what) {
  std::int64_t coinBase = 0;
  const HelloWorld* baseFor = nullptr;
  int battles = 0;
  while (runner.timeSeconds() < seconds) {
    player.step();
    const HelloWorld* battle = player.battle();
    if (!battle) continue;
    std::vector<std::string> faults = soak::battleInvariantFaults(*battle);
    if (coinRule) {
      // Coins change only by credits, drops and prices (no price exists
      // without the panels): the count is its start plus what came in.
      if (battle != baseFor) {
        baseFor = battle;
        ++battles;
        coinBase = battle->player.coinsNumber - battle->stats.coinsEarned;
      }
      const std::int64_t expected =
          coinBase + player.creditsIntoThisBattle() + battle->stats.coinsEarned;
      if (battle->player.coinsNumber != expected) {
        faults.push_back("coins are " + std::to_string(battle->player.coinsNumber) +
                         ", credits and drops explain " + std::to_string(expected));
      }
    }
    ASSERT_TRUE(faults.empty()) << what << " at t=" << runner.timeSeconds() << ":\n"
                                << faults.front() << "\nlast input:\n"
                                << player.recent();
  }
}

TEST(Soak, EveryMapHoldsItsInvariantsUnderLongPlay) {
  const double seconds = secondsFromEnvironment("GAME_SOAK_SECONDS", 200.0);
  for (int map = 1; map <= 3; ++map) {
    const std::uint32_t seed = seedFromEnvironment(100 + map);
    SCOPED_TRACE("map " + std::to_string(map) + ", seed " + std::to_string(seed));
    runner::HeadlessRunner runner(optionsFor(map, seed));
    soak::RandomPlayer player(runner, {seed, false});
    playAndCheck(runner, player, seconds, false,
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
  playAndCheck(runner, player, seconds, true, "monkey seed " + std::to_string(seed));
}

}  // namespace

// A minute of the automatic player on each map of the real game: the whole
// battle, fighting included, hashed at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/headless/headless_runner.h"
#include "battle_hash.h"
#include "game/battle/hello_world.h"

namespace {

struct MapRun {
  int map;
  // The value recorded for the run. A change of it means an automatic
  // battle plays differently: the player's choices, or anything of the game
  // it meets. When such a change is intended, check that the new behaviour
  // is the one wanted, and replace the value with the one the failure reports
  // (and the recorded state, golden/autoplay_map<N>.state, with the .actual
  // file the failure writes beside it).
  std::uint64_t recordedHash;
};

TEST(AutoplayGoldenTest, AMinuteOfAutomaticPlayOnEachMapPlaysTheSameEveryTime) {
  const MapRun runs[] = {
      {1, 0x2a173724f42732cdull},
      {2, 0x23c0d8188aba9925ull},
      {3, 0xe21d2792ec0838f8ull},
  };
  for (const MapRun& run : runs) {
    SCOPED_TRACE("map " + std::to_string(run.map));
    runner::RunnerOptions options;
    options.assetDir = ACTORS_ASSET_DIR;
    options.seed = 20260101 + run.map;
    options.autoplay = true;
    options.presets.push_back({"mapNumber", std::int32_t{run.map}});
    runner::HeadlessRunner game(options);
    for (const char* line : {"wait-for-scene battle 10", "wait 60"}) {
      const runner::Outcome outcome = game.runLine(line);
      ASSERT_TRUE(outcome.ok()) << line << ": " << outcome.message;
    }
    const HelloWorld& world = *HelloWorld::single;
    ASSERT_EQ(world.player.mapNumber, run.map);
    EXPECT_GT(world.enemyVect.size(), 50u);
    EXPECT_TRUE(actors_test::matchesRecordedState(
        actors_test::battleCourseState(world), run.recordedHash,
        GOLDEN_STATE_DIR "/autoplay_map" + std::to_string(run.map) + ".state"));
  }
}

}  // namespace

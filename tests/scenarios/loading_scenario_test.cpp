// The loading screen: the atlases of each map in order, one load per tick,
// and the tick on which the battle opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/scene_query.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/file_utils.h"
#include "game/shell/g_load.h"
#include "tests/scenarios/scenario.h"
#include "tests/support/temp_folder.h"

namespace {

// Frames of one loading tick: 0.3 s at 60 frames per second.
constexpr int kTickFrames = 18;

const std::vector<std::string> kHeroAtlases = {"hero/hero1/hero1", "hero/hero1/hero1b",
                                               "hero/hero2/hero2", "hero/hero2/hero2b",
                                               "hero/hero3/hero3", "hero/hero3/hero3b"};

std::vector<std::string> mapAtlases(std::vector<std::string> enemies) {
  std::vector<std::string> list{"ui/fightUI"};
  list.insert(list.end(), enemies.begin(), enemies.end());
  list.insert(list.end(), kHeroAtlases.begin(), kHeroAtlases.end());
  return list;
}

std::vector<std::string> strings(const rapidjson::Value& array) {
  std::vector<std::string> values;
  for (const rapidjson::Value& v : array.GetArray()) values.emplace_back(v.GetString());
  return values;
}

// Starts a game with `mapNumber` stored (nothing stored for nullopt),
// presses start, and waits for the loading screen.
struct LoadingRun {
  explicit LoadingRun(std::optional<std::int32_t> mapNumber)
      : game(mapNumber ? withStore({{"mapNumber", *mapNumber}}) : runner::RunnerOptions{}) {
    game.run({"tap Button_2", "wait-for-scene loading 1"});
    entered = game.runner().frame();
    enteredSeconds = game.runner().timeSeconds();
  }
  // Frames since the loading screen entered the stage.
  std::uint64_t since() { return game.runner().frame() - entered; }
  // Runs frames until the battle runs; returns how many frames after the
  // loading screen entered it did.
  std::uint64_t framesToBattle() {
    EXPECT_TRUE(game.tryLine("wait-for-scene battle 10").ok());
    return since();
  }

  Scenario game;
  std::uint64_t entered = 0;
  double enteredSeconds = 0.0;
};

TEST(LoadingScenario, EachMapLoadsItsAtlasesInOrder) {
  struct Case {
    std::optional<std::int32_t> mapNumber;
    std::vector<std::string> atlases;
  };
  const Case cases[] = {
      {std::nullopt, mapAtlases({"npc/npc1", "npc/npc3", "npc/npc4", "npc/npc5", "npc/npc16"})},
      {1, mapAtlases({"npc/npc1", "npc/npc3", "npc/npc4", "npc/npc5", "npc/npc16"})},
      {2, mapAtlases({"npc/npc3", "npc/npc4", "npc/npc5", "npc/npc7", "npc/npc16"})},
      {3, mapAtlases({"npc/npc5", "npc/npc7", "npc/npc9", "npc/npc10", "npc/npc16"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapNumber ? *c.mapNumber : -1);
    LoadingRun run(c.mapNumber);
    rapidjson::Document state = run.game.state();
    EXPECT_EQ(strings(state["loading"]["resourceList"]), c.atlases);
    EXPECT_EQ(state["loading"]["resourceCount"].GetInt(), 12);

    run.framesToBattle();
    state = run.game.state();
    std::vector<std::string> requested;
    for (const std::string& atlas : c.atlases) {
      requested.push_back(atlas + ".pvr.ccz");
      requested.push_back(atlas + ".plist");
    }
    EXPECT_EQ(strings(state["loading"]["requested"]), requested);
    EXPECT_EQ(state["loading"]["loadedCount"].GetInt(), 12);
    EXPECT_FALSE(state["loading"]["running"].GetBool());
  }
}

TEST(LoadingScenario, OneLoadPerTickAndTheBattleOnTheThirteenth) {
  LoadingRun run(2);
  auto requestedCount = [&] { return run.game.state()["loading"]["requested"].Size(); };
  auto loadedCount = [&] { return run.game.state()["loading"]["loadedCount"].GetInt(); };

  run.game.frames(kTickFrames - 1);
  EXPECT_EQ(requestedCount(), 0u);
  run.game.frames(1);  // the first tick starts the first load
  EXPECT_EQ(requestedCount(), 1u);
  EXPECT_FALSE(run.game.state()["loading"]["canLoadNext"].GetBool());
  run.game.frames(1);  // it completes with the next frame
  EXPECT_EQ(requestedCount(), 2u);
  EXPECT_EQ(loadedCount(), 1);
  // The next load waits for the next tick.
  run.game.frames(kTickFrames - 2);
  EXPECT_EQ(requestedCount(), 2u);
  run.game.frames(1);
  EXPECT_EQ(requestedCount(), 3u);

  // The 13th tick opens the battle, which runs from the frame after it.
  EXPECT_EQ(run.framesToBattle(), 13u * kTickFrames + 1);
  EXPECT_NEAR(run.game.runner().timeSeconds() - run.enteredSeconds, 3.9, 0.02);
}

// A bad atlas completes its entry like a good one: the loading screen would
// otherwise wait for it for ever.
TEST(LoadingScenario, AnAtlasThatCannotBeReadStillCountsAndTheBattleOpens) {
  TempFolder damaged;
  damaged.write("npc/npc3.pvr.ccz", "not a texture archive");
  LoadingRun run(2);
  // Searched first: the damaged archive hides the good one.
  engine::FileUtils::getInstance().setSearchPaths({damaged.path().string(), GAME_ASSET_DIR});
  testing::internal::CaptureStderr();
  EXPECT_EQ(run.framesToBattle(), 13u * kTickFrames + 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.game.state()["loading"]["loadedCount"].GetInt(), 12);
  EXPECT_EQ(run.game.runner().sceneName(), "battle");
}

// What the scene before it cached and nothing holds any longer goes when the
// loading screen is made: textures, their frames and every animation.
TEST(LoadingScenario, TheLoadingScreenPurgesWhatNothingHolds) {
  Scenario game;
  game.run({"wait 0.1"});
  const std::string leftOver = "npc/npc9.pvr.ccz";  // no atlas of map 1
  ASSERT_TRUE(engine::TextureCache::getInstance()->addImage(leftOver));
  engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(), "left over");
  ASSERT_NE(engine::TextureCache::getInstance()->getTextureForKey(leftOver), nullptr);

  game.run({"tap Button_2", "wait-for-scene loading 1"});
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(leftOver), nullptr);
  EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("left over"), nullptr);
}

TEST(LoadingScenario, AnUnknownMapOpensTheBattleOnTheFirstTick) {
  for (const std::int32_t mapNumber : {0, 4, -1}) {
    SCOPED_TRACE(mapNumber);
    LoadingRun run(mapNumber);
    EXPECT_EQ(run.game.state()["loading"]["resourceCount"].GetInt(), 0);
    EXPECT_EQ(run.framesToBattle(), std::uint64_t{kTickFrames} + 1);
    EXPECT_TRUE(run.game.state()["loading"]["requested"].Empty());
  }
}

TEST(LoadingScenario, TheLoadingAnimationCyclesItsSixFrames) {
  LoadingRun run(1);
  GLoad* loading = runner::runningLoading();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->loadingSprite, nullptr);
  auto frameShown = [&](int number) {
    char name[32];
    std::snprintf(name, sizeof name, "jiazai0%d.png", number);
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  };
  ASSERT_NE(frameShown(1), nullptr);
  // Frame i of each 0.6 s turn shows from i × 0.1 s on; sample mid-frame.
  struct Sample {
    std::uint64_t frames;  // since the layer entered the stage
    int frame;             // 1 to 6
  };
  for (const Sample& s :
       {Sample{3, 1}, Sample{9, 2}, Sample{33, 6}, Sample{39, 1}, Sample{57, 4}}) {
    run.game.frames(static_cast<std::int64_t>(s.frames - run.since()));
    EXPECT_EQ(loading->loadingSprite->getSpriteFrame(), frameShown(s.frame)) << s.frames;
  }
}

}  // namespace

// The loading screen decodes the battle's own pictures beside its atlases,
// so the tick that builds the battle decodes none on the main thread: from
// the last atlas's completion to the battle, the texture cache gains nothing.
TEST(LoadingScenario, TheBattleIsBuiltFromPicturesDecodedWhileLoading) {
  for (const std::int32_t map : {1, 3}) {
    SCOPED_TRACE(map);
    LoadingRun run(map);
    GLoad* loading = runner::runningLoading();
    ASSERT_NE(loading, nullptr);
    for (int frame = 0; frame < 20 * kTickFrames && loading->loadedCount < loading->resourceCount;
         ++frame) {
      run.game.frames(1);
    }
    ASSERT_EQ(loading->loadedCount, 12);
    const std::size_t allLoaded = engine::TextureCache::getInstance()->getTextureCount();
    run.framesToBattle();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), allLoaded);
  }
}

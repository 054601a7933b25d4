// The battle scene's assembly, its back key, the app going to the background,
// and stored values the game must survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_image.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"
#include "game/panels/ui_bar_layer.h"
#include "tests/game_shell/temp_store.h"
#include "tests/scenarios/scenario.h"

namespace {

using runner::RunnerOptions;

// Plays from the title into the battle.
void enterBattle(Scenario& game) {
  // The wait returns once the scene is called battle, so callers may use HelloWorld::single right
  // after this helper.
  game.run({"tap Button_2", "wait-for-scene battle 10"});
}

TEST(BattleScenario, AFreshStoreGivesHeroOneOnMapOneWithFullBarsAnd500Coins) {
  Scenario game;
  enterBattle(game);
  // The state comes back as a document by value, and the references below point into it, so it
  // needs a name that outlives them.
  const rapidjson::Document state = game.state();
  const rapidjson::Value& battle = state["battle"];
  const rapidjson::Value& player = battle["player"];
  EXPECT_EQ(player["heroID"].GetInt(), 1);
  EXPECT_EQ(player["mapNumber"].GetInt(), 1);
  EXPECT_EQ(player["grade1"].GetInt(), 1);
  EXPECT_EQ(player["currentBlood"].GetInt(), 1000);
  EXPECT_EQ(player["currentMana"].GetInt(), 1000);
  // Read as 64 bits because the count in memory may outgrow the 32-bit range of the store, whose
  // own copy further down fits GetInt.
  EXPECT_EQ(player["coinsNumber"].GetInt64(), 500);
  EXPECT_EQ(battle["currentHeroId"].GetInt(), 1);
  EXPECT_TRUE(battle["canAttack"].GetBool());
  EXPECT_TRUE(battle["canSwitchHero"].GetBool());
  EXPECT_EQ(battle["lastTime"].GetInt64(), 0);
  EXPECT_TRUE(battle["panels"].Empty());
  EXPECT_STREQ(battle["coinsLabel"].GetString(), "500");
  EXPECT_DOUBLE_EQ(battle["heroBloodBar"].GetDouble(), 100.0);
  EXPECT_DOUBLE_EQ(battle["heroManaBar"].GetDouble(), 100.0);
  EXPECT_TRUE(battle["skillButtonBright"].GetBool());
  const rapidjson::Value& hero = battle["hero"];
  EXPECT_EQ(hero["kind"].GetInt(), 1);
  EXPECT_EQ(hero["grade"].GetInt(), 1);
  EXPECT_DOUBLE_EQ(hero["x"].GetDouble(), 480.0);
  EXPECT_DOUBLE_EQ(hero["y"].GetDouble(), 270.0);
  EXPECT_EQ(hero["zOrder"].GetInt(), -504);
  // The record has written every key with its first-start value.
  const rapidjson::Value& store = state["store"];
  // The loops and checks below name 2 + 1 + 5 + 1 + 4 = 13 keys, so together with this count they
  // also prove that no other key was written.
  EXPECT_EQ(store.MemberCount(), 13u);
  for (const char* key : {"currentBlood", "currentMana"}) EXPECT_EQ(store[key].GetInt(), 1000);
  EXPECT_EQ(store["coinsNumber"].GetInt(), 500);
  for (const char* key : {"heroID", "grade1", "grade2", "grade3", "mapNumber"})
    EXPECT_EQ(store[key].GetInt(), 1) << key;
  EXPECT_TRUE(store["areHeroUnlock1"].GetBool());
  for (const char* key : {"areHeroUnlock2", "areHeroUnlock3", "areMapUnlock2", "areMapUnlock3"})
    EXPECT_FALSE(store[key].GetBool()) << key;
}

TEST(BattleScenario, ChildrenHaveTheirTagsZOrdersAndPlaces) {
  Scenario game;
  enterBattle(game);
  HelloWorld* battle = runner::runningBattle();
  ASSERT_NE(battle, nullptr);
  // The node found in the running scene and the global pointer must be one object, since other
  // tests reach the battle through the pointer alone.
  EXPECT_EQ(HelloWorld::single, battle);

  engine::Node* map = battle->getChildByTag(kTileMapTag);
  ASSERT_NE(map, nullptr);
  // The map can be reached by its tag and through the field, and both ways must lead to the same
  // node.
  EXPECT_EQ(map, battle->tileMap.get());
  EXPECT_EQ(map->getLocalZOrder(), 0);
  EXPECT_EQ(map->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(map->getAnchorPoint(), engine::Vec2(0, 0));
  ASSERT_NE(battle->tileMap->getLayer("1"), nullptr);
  // The hero and its bars are children of the map with negative z-orders too (-504 and -395 at the
  // start), so the tile layer has to lie far below those to stay beneath them.
  EXPECT_EQ(battle->tileMap->getLayer("1")->getLocalZOrder(), -10000);

  auto* rocker = battle->getChildByTag<GRocker>(kRockerTag);
  ASSERT_NE(rocker, nullptr);
  EXPECT_EQ(rocker->getLocalZOrder(), 1);
  EXPECT_EQ(rocker->centerPoint, engine::Vec2(150, 150));
  EXPECT_FLOAT_EQ(rocker->radius, 110.0f);

  ASSERT_NE(battle->uiBar, nullptr);
  EXPECT_EQ(battle->uiBar->getParent(), battle);
  EXPECT_EQ(battle->uiBar->getLocalZOrder(), 1);
  // Without a tag the bar cannot be found by a tag search; the uiBar field is the way to it.
  EXPECT_EQ(battle->uiBar->getTag(), engine::kInvalidTag);

  // The attack button: tag 112 inside a menu of its own at (0, 0), z-order 1.
  auto* button =
      dynamic_cast<engine::MenuItemImage*>(runner::findFrontMostByTag(battle, kAttackButtonTag));
  // A failed cast or a failed search both give null, and the lines below dereference the button,
  // hence the assertion that ends the test here.
  ASSERT_NE(button, nullptr);
  engine::Node* menu = button->getParent();
  ASSERT_NE(dynamic_cast<engine::Menu*>(menu), nullptr);
  EXPECT_EQ(menu->getParent(), battle);
  EXPECT_EQ(menu->getLocalZOrder(), 1);
  EXPECT_EQ(menu->getTag(), engine::kInvalidTag);
  // With the menu at the origin, the button's position inside the menu equals its position in the
  // battle, which the check of the corner place below relies on.
  EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
  const engine::Size size = button->getContentSize();
  EXPECT_GT(size.width, 0.0f);
  // The place depends on the size of the image: a button 100 wide and 80 high would sit at (960 -
  // 100 - 10, 80 - 30) = (850, 50).
  EXPECT_EQ(button->getPosition(), engine::Vec2(960 - size.width - 10, size.height - 30));

  // The hero and its bars on the map.
  ASSERT_NE(battle->hero, nullptr);
  EXPECT_EQ(battle->hero->getParent(), map);
  EXPECT_EQ(battle->hero->getTag(), 110);
  ASSERT_NE(battle->heroBarLayer, nullptr);
  EXPECT_EQ(battle->heroBarLayer->getParent(), map);
  // The hero starts at (480, 270), so the bars hang 125 points above it.
  EXPECT_EQ(battle->heroBarLayer->getPosition(), engine::Vec2(480, 395));
  // The z-order is the negated y of the layer, 395 giving -395, which puts the bars in front of
  // the hero at -504.
  EXPECT_EQ(battle->heroBarLayer->getLocalZOrder(), -395);
  ASSERT_NE(battle->heroBloodBar, nullptr);
  ASSERT_NE(battle->heroManaBar, nullptr);
  EXPECT_EQ(battle->heroManaBar->getPosition(), engine::Vec2(0, 0));
  EXPECT_GT(battle->heroBloodBar->getPositionY(), 0.0f);  // one bar height above
  EXPECT_EQ(battle->heroBloodBar->getPositionX(), 0.0f);
  EXPECT_EQ(battle->heroBloodBar->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  // A midpoint with x 0 keeps the left end fixed, and the change rate of (1, 0) lets only the
  // width follow the percentage, so the bar shrinks towards the left.
  EXPECT_EQ(battle->heroBloodBar->getMidpoint(), engine::Vec2(0, 1));
  EXPECT_EQ(battle->heroBloodBar->getBarChangeRate(), engine::Vec2(1, 0));
  // Each bar has its backing beneath it: two sprites and two bars.
  EXPECT_EQ(battle->heroBarLayer->getChildrenCount(), 4u);
}

TEST(BattleScenario, BarsAndTheSkillButtonFollowTheStoredValues) {
  struct Case {
    std::int32_t blood;
    std::int32_t mana;
    double bloodBar;
    double manaBar;
    bool bright;  // only exactly full mana keeps the skill button bright
  };
  // Ten points make one percent and the remainder is dropped: 995 blood gives 99, not 99.5, and
  // 999 mana gives 99. A negative value is not raised to zero, so -100 gives -10.
  const Case cases[] = {
      {1000, 1000, 100, 100, true},
      {995, 999, 99, 99, false},
      {-100, 0, -10, 0, false},  // a bar is stored as given; it draws empty
  };
  for (const Case& c : cases) {
    // The mana differs in every case, so it is enough to tell which one failed.
    SCOPED_TRACE(c.mana);
    // Each case needs a game of its own, because the values have to be in the store before the
    // battle is entered.
    Scenario game(withStore({{"currentBlood", c.blood}, {"currentMana", c.mana}}));
    enterBattle(game);
    const rapidjson::Document state = game.state();
    EXPECT_DOUBLE_EQ(state["battle"]["heroBloodBar"].GetDouble(), c.bloodBar);
    EXPECT_DOUBLE_EQ(state["battle"]["heroManaBar"].GetDouble(), c.manaBar);
    EXPECT_EQ(state["battle"]["skillButtonBright"].GetBool(), c.bright);
  }
}

TEST(BattleScenario, TheHudStartsTheBattleMusicAndItsButtonTogglesIt) {
  struct Case {
    bool music;
    const char* look;
    int musicCalls;  // the title's and the battle's
  };
  // With the music off from the start the log must hold no music call at all, neither from the
  // title nor from the battle.
  for (const Case& c : {Case{true, "on", 2}, Case{false, "off", 0}}) {
    SCOPED_TRACE(c.music);
    RunnerOptions options;
    options.music = c.music;
    Scenario game(options);
    enterBattle(game);
    rapidjson::Document state = game.state();
    EXPECT_STREQ(state["battle"]["musicButton"].GetString(), c.look);
    const std::vector<std::string> calls = fieldOfEach(state["sounds"], "call");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "music"), c.musicCalls);

    // The sound log keeps its earlier entries, so its length before the tap marks where the calls
    // caused by the tap begin. It is a plain number and stays valid when the state is replaced
    // below.
    const std::size_t before = state["sounds"].Size();
    game.run({"tap Button_10"});
    state = game.state();
    EXPECT_EQ(state["isBgMusic"].GetBool(), !c.music);
    EXPECT_STREQ(state["battle"]["musicButton"].GetString(), c.music ? "off" : "on");
    // Off: the click (although the flag is now off) and the stop; on: the
    // music from the start, and no click.
    const std::vector<std::string> after = fieldOfEach(state["sounds"], "call");
    const std::vector<std::string> added(after.begin() + static_cast<std::ptrdiff_t>(before),
                                         after.end());
    EXPECT_EQ(added, c.music ? (std::vector<std::string>{"effect", "stopMusic"})
                             : std::vector<std::string>{"music"});
  }
}

TEST(BattleScenario, BackKeySavesBothHalvesAndAsksTheHostToLeave) {
  TempFolder folder;
  RunnerOptions options;
  // A store on disk lets the test open the same file a second time and see what was really
  // written.
  options.storeFile = folder.file("settings.store");
  Scenario game(options);
  enterBattle(game);
  game.run({"wait 1"});
  // Progress held in memory only, as a panel would leave it before saving.
  Player& player = HelloWorld::single->player;
  // These four values differ from the first-start ones (1, 500, false and 1), so finding them in
  // the file proves that the key press saved them.
  player.grade2 = 6;
  player.coinsNumber = 1234;
  player.areMapUnlock3 = true;
  player.mapNumber = 3;

  // The short wait lets a frame run, in which the key press is handled.
  game.run({"key back", "wait 0.0167"});
  // A second store object reads the file afresh; asking the game's own store could also show
  // values that were never flushed.
  const engine::SettingsStore onDisk(options.storeFile);
  EXPECT_EQ(onDisk.getIntegerForKey("grade2"), 6);
  EXPECT_EQ(onDisk.getIntegerForKey("coinsNumber"), 1234);
  EXPECT_TRUE(onDisk.getBoolForKey("areMapUnlock3"));
  EXPECT_EQ(onDisk.getIntegerForKey("mapNumber"), 3);
  const rapidjson::Document state = game.state();
  const std::vector<std::string> calls = fieldOfEach(state["hostCalls"], "op");
  // Calling back() on an empty vector is undefined, so the test must stop here if the host was
  // never called.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "exitGame2");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "exitGame2"), 1);
  // Nothing else happens: the battle goes on.
  EXPECT_STREQ(state["scene"].GetString(), "battle");
  EXPECT_FALSE(state["gamePaused"].GetBool());
}

TEST(BattleScenario, BackgroundStopsTheFrameLoopWithoutSavingAndForegroundGoesOn) {
  TempFolder folder;
  RunnerOptions options;
  options.storeFile = folder.file("settings.store");
  Scenario game(options);
  enterBattle(game);
  game.run({"wait 1"});
  // Taken from the file and not from the running game, to show later that going to the background
  // wrote nothing.
  const engine::SettingsEntries fileBefore = engine::SettingsStore(options.storeFile).entries();
  rapidjson::Document before = game.state();

  game.run({"background", "wait 2"});
  rapidjson::Document during = game.state();
  EXPECT_FALSE(during["frameLoopRunning"].GetBool());
  // The clock moves on by the two seconds while the frame number stands still, so the wait itself
  // worked and only the frame loop stopped.
  EXPECT_EQ(during["frame"].GetUint64(), before["frame"].GetUint64());
  EXPECT_NEAR(during["time"].GetDouble() - before["time"].GetDouble(), 2.0, 1e-6);
  EXPECT_EQ(during["battle"]["enemies"].Size(), before["battle"]["enemies"].Size());
  EXPECT_EQ(during["battle"]["enemyCounts"], before["battle"]["enemyCounts"]);
  EXPECT_EQ(engine::SettingsStore(options.storeFile).entries(), fileBefore);

  game.run({"foreground", "wait 1"});
  const rapidjson::Document after = game.state();
  EXPECT_TRUE(after["frameLoopRunning"].GetBool());
  EXPECT_STREQ(after["scene"].GetString(), "battle");  // not restarted
  EXPECT_GT(after["frame"].GetUint64(), during["frame"].GetUint64());
  // More enemies than before show that spawning resumed with the old battle, not merely that
  // frames are counted again.
  EXPECT_GT(after["battle"]["enemies"].Size(), during["battle"]["enemies"].Size());
}

TEST(BattleScenario, ProgressSurvivesARestart) {
  TempFolder folder;
  RunnerOptions options;
  options.storeFile = folder.file("settings.store");
  {
    // The inner block destroys the first game before the second opens the same file, as a real
    // restart would.
    Scenario first(options);
    enterBattle(first);
    // The credit is only queued at first; the wait gives it the frame in which it is added and
    // stored, 500 + 100 = 600.
    first.run({"credit 100", "wait 0.0167"});
  }
  Scenario second(options);
  // The first run left every key of the progress record in the store.
  EXPECT_EQ(second.state()["store"].MemberCount(), 13u);
  enterBattle(second);
  const rapidjson::Document state = second.state();
  EXPECT_EQ(state["battle"]["player"]["coinsNumber"].GetInt64(), 600);
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "600");
}

TEST(BattleScenario, AStoredHeroOutsideOneToThreePlaysHeroOne) {
  // One value just below the range, one just above it and a negative one.
  for (const std::int32_t heroID : {0, 4, -7}) {
    SCOPED_TRACE(heroID);
    Scenario game(withStore({{"heroID", heroID}}));
    enterBattle(game);
    // Walking and waiting make the fallback hero move and run for a while, so the check covers
    // more than its creation.
    game.run({"joystick 30 1", "wait 1"});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(state["battle"]["currentHeroId"].GetInt(), 1);
    // The record in memory is corrected as well, not just the hero on the field.
    EXPECT_EQ(state["battle"]["player"]["heroID"].GetInt(), 1);
    EXPECT_EQ(state["battle"]["hero"]["kind"].GetInt(), 1);
  }
}

TEST(BattleScenario, AStoredMapOutsideOneToThreeIsAFieldWithoutEnemies) {
  for (const std::int32_t mapNumber : {0, 4}) {
    SCOPED_TRACE(mapNumber);
    Scenario game(withStore({{"mapNumber", mapNumber}}));
    enterBattle(game);
    // Long enough for enemies to turn up if any were to come: on map one their number grows within
    // a second.
    game.run({"joystick 0 1", "wait 3"});
    const rapidjson::Document state = game.state();
    EXPECT_STREQ(state["scene"].GetString(), "battle");
    EXPECT_TRUE(state["battle"]["enemies"].Empty());
    EXPECT_TRUE(state["battle"]["npc16"].Empty());
    for (const rapidjson::Value& count : state["battle"]["enemyCounts"].GetArray())
      EXPECT_EQ(count.GetInt(), 0);
  }
}

// A tile map that does not read leaves the battle blank; the back key must
// still ask the host to leave, or there is no way out of that screen.
TEST(BattleScenario, TheBackKeyWorksInABattleWithoutAField) {
  TempFolder assets;
  for (const auto& entry : std::filesystem::directory_iterator(GAME_ASSET_DIR)) {
    // Everything but the map folder is linked to the real assets. Linking that one too would make
    // the write below land in the real folder.
    if (entry.path().filename() != "map")
      std::filesystem::create_directory_symlink(entry.path(),
                                                assets.file(entry.path().filename().string()));
  }
  // The element is never closed, so the text already fails as XML.
  writeFile(assets.file("map/map01.tmx"), "<map>not a tile map");
  RunnerOptions options;
  options.assetDir = assets.path().string();
  Scenario game(options);
  ::testing::internal::CaptureStderr();
  // The helper cannot be used here, as it waits for a battle scene. Stderr is captured around this
  // step to keep the expected complaints about the map out of the test output.
  game.run({"tap Button_2", "wait-for-scene loading 1", "wait 5"});
  ::testing::internal::GetCapturedStderr();
  // Confirms that the test has reached the case it is about: no battle object exists when the key
  // is pressed.
  EXPECT_EQ(HelloWorld::single, nullptr);
  game.run({"key back", "wait 0.0167"});
  const std::vector<std::string> calls = fieldOfEach(game.state()["hostCalls"], "op");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "exitGame2"), 1);
}

}  // namespace

namespace {

// The progress record dies with the battle scene without saving: only the
// writers that the rules name put values into the store.
TEST(BattleScenario, DestroyingTheBattleSceneSavesNothing) {
  Scenario game;
  game.run({"tap Button_2", "wait-for-scene battle", "wait 0.5"});
  ASSERT_EQ(HelloWorld::single->player.coinsNumber, 500);
  engine::SettingsStore& store = engine::SettingsStore::getInstance();
  // The store now disagrees with the record, which still holds 500 coins, so a save during
  // destruction would show as 500 in place of 4321.
  store.setIntegerForKey("coinsNumber", 4321);
  store.setIntegerForKey("currentBlood", 7);
  // Flushed first so that any unflushed change found at the end must come from the scene's
  // destruction.
  ASSERT_TRUE(store.flush());

  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  // The replacement takes effect in the frame loop, so frames must run before the old scene is
  // gone; the empty scene name confirms the change.
  game.frames(2);
  ASSERT_EQ(game.runner().sceneName(), "");
  EXPECT_EQ(store.getIntegerForKey("coinsNumber"), 4321);
  EXPECT_EQ(store.getIntegerForKey("currentBlood"), 7);
  // Catches a write to some other key, which the two value checks above would miss.
  EXPECT_FALSE(store.hasUnflushedChanges());
}

}  // namespace

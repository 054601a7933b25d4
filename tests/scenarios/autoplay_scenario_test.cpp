// The automatic player through the headless runner, and what the state dump
// tells of a battle's course.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "app/headless/headless_runner.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/ui/button.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "tests/scenarios/scenario.h"

namespace {

runner::RunnerOptions autoplaying(long seed = 1) {
  runner::RunnerOptions options;
  options.autoplay = true;
  options.seed = seed;
  return options;
}

TEST(StatsDump, TellsEveryCountOfTheBattle) {
  Scenario game;
  game.run({"tap Button_2", "wait-for-scene battle"});
  rapidjson::Document fresh = game.state();
  const rapidjson::Value& none = fresh["battle"]["stats"];
  ASSERT_EQ(none["killsByKind"].Size(), 16u);
  for (const rapidjson::Value& kills : none["killsByKind"].GetArray()) EXPECT_EQ(kills.GetInt(), 0);

  BattleStats& stats = HelloWorld::single->stats;
  stats.killsByKind[0] = 7;   // kind 1
  stats.killsByKind[15] = 2;  // kind 16
  stats.coinsEarned = 5'000'000'000;
  stats.skillsUsed = 3;
  stats.bloodSpent = 410;
  stats.strikesTaken = 4;
  stats.npc16Collected = 2;
  stats.refillsBought = 9;
  stats.attacksAccepted = 341;
  stats.attacksLanded = 170;
  stats.ticks = 3000;
  stats.ticksNearEdge = 750;
  rapidjson::Document state = game.state();
  const rapidjson::Value& dumped = state["battle"]["stats"];
  EXPECT_EQ(dumped["killsByKind"][0].GetInt(), 7);
  EXPECT_EQ(dumped["killsByKind"][1].GetInt(), 0);
  EXPECT_EQ(dumped["killsByKind"][15].GetInt(), 2);
  EXPECT_EQ(dumped["coinsEarned"].GetInt64(), 5'000'000'000);
  EXPECT_EQ(dumped["skillsUsed"].GetInt(), 3);
  EXPECT_EQ(dumped["bloodSpent"].GetInt(), 410);
  EXPECT_EQ(dumped["strikesTaken"].GetInt(), 4);
  EXPECT_EQ(dumped["npc16Collected"].GetInt(), 2);
  EXPECT_EQ(dumped["refillsBought"].GetInt(), 9);
  EXPECT_EQ(dumped["attacksAccepted"].GetInt(), 341);
  EXPECT_EQ(dumped["attacksLanded"].GetInt(), 170);
  EXPECT_EQ(dumped["ticks"].GetInt(), 3000);
  EXPECT_EQ(dumped["ticksNearEdge"].GetInt(), 750);
}

TEST(Autoplay, StartsFromTheTitleAndWalksTheBattle) {
  Scenario game(autoplaying());
  game.run({"wait-for-scene battle 5"});
  EXPECT_LT(game.runner().timeSeconds(), 5.0);
  const engine::Vec2 start = HelloWorld::single->hero->getPosition();
  game.run({"wait 10"});
  EXPECT_GT(HelloWorld::single->hero->getPosition().distance(start), 100.0f);
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
  std::string first;
  {
    Scenario game(autoplaying(7));
    game.run({"wait 20"});
    first = game.runner().stateJson();
  }
  Scenario again(autoplaying(7));
  again.run({"wait 20"});
  EXPECT_EQ(again.runner().stateJson(), first);
}

TEST(Autoplay, FightsKillsAndCollectsThroughTheButtons) {
  Scenario game(autoplaying(2));
  game.run({"wait-for-scene battle 5", "wait 60"});
  rapidjson::Document state = game.state();
  const rapidjson::Value& stats = state["battle"]["stats"];
  int kills = 0;
  for (const rapidjson::Value& k : stats["killsByKind"].GetArray()) kills += k.GetInt();
  EXPECT_GE(kills, 10);
  // Every accepted press costs 10 blood, and the blood went on nothing else.
  const int spent = stats["bloodSpent"].GetInt();
  EXPECT_GE(spent, 10 * kills / 3);
  EXPECT_EQ(state["battle"]["player"]["currentBlood"].GetInt(), 1000 - spent);
  EXPECT_GT(stats["coinsEarned"].GetInt(), 0);
  // The mana was full at the start and an enemy was soon near.
  EXPECT_GE(stats["skillsUsed"].GetInt(), 1);
}

TEST(Autoplay, WithoutBloodAndTheRefillsCoinsItNeverOpensTheBloodShortagePanel) {
  Scenario game(withStore({{"currentBlood", 0}, {"coinsNumber", 99}}, autoplaying(5)));
  game.run({"wait-for-scene battle 5"});
  for (int second = 0; second < 40; ++second) {
    game.run({"wait 1"});
    rapidjson::Document state = game.state();
    ASSERT_EQ(state["battle"]["panels"].Size(), 0u) << "at " << state["time"].GetDouble() << " s";
    ASSERT_FALSE(state["gamePaused"].GetBool());
  }
  // It walked about all the same.
  EXPECT_NE(HelloWorld::single->hero->getPosition(), engine::Vec2(480.0f, 270.0f));
}

TEST(Autoplay, OutOfBloodItBuysTheRefillAndFightsOn) {
  Scenario game(withStore({{"currentBlood", 0}, {"coinsNumber", 250}}, autoplaying(5)));
  game.run({"wait-for-scene battle 5"});
  const HelloWorld& world = *HelloWorld::single;
  // Within a few seconds an enemy is in reach: the press opens the panel,
  // the refill is bought, and the fight goes on with the new blood.
  for (int second = 0; second < 30 && world.stats.bloodSpent == 0; ++second) game.run({"wait 1"});
  game.run({"wait 1"});
  EXPECT_GT(world.stats.bloodSpent, 0);
  EXPECT_EQ(world.player.currentBlood, 1000 - world.stats.bloodSpent);
  EXPECT_EQ(world.player.coinsNumber, 250 - 100 + world.stats.coinsEarned);
  EXPECT_EQ(world.stats.refillsBought, 1);
  rapidjson::Document state = game.state();
  EXPECT_EQ(state["battle"]["panels"].Size(), 0u);
  EXPECT_FALSE(state["gamePaused"].GetBool());
}

TEST(Autoplay, AnswersTheBloodShortagePanelByTappingItsButton) {
  Scenario game(withStore({{"currentBlood", 0}}, autoplaying()));
  game.run({"wait-for-scene battle 5"});
  // A blood-shortage panel as the attack button opens it: the game paused,
  // the panel at z-order 2 with tag 135, its refill button "Button_5".
  HelloWorld& world = *HelloWorld::single;
  engine::Director::getInstance()->pause();
  auto panel = engine::Layer::create();
  auto refill = engine::ui::Button::create();
  refill->setName("Button_5");
  refill->setContentSize(engine::Size(120.0f, 60.0f));
  refill->setPosition(engine::Vec2(480.0f, 270.0f));
  int taps = 0;
  refill->addTouchEventListener([&taps](engine::Ref*, engine::ui::Widget::TouchEventType kind) {
    if (kind != engine::ui::Widget::TouchEventType::ENDED) return;
    ++taps;
    HelloWorld::single->removeChildByTag(135);
    engine::Director::getInstance()->resume();
  });
  panel->addChild(refill);
  world.addChild(panel, 2, 135);

  game.run({"wait 2"});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(game.state()["battle"]["panels"].Size(), 0u);
  EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST(Autoplay, AScriptJoystickHasTheControlsToItself) {
  // Without blood or the coins for a refill the player never attacks, so
  // the hero is free to walk whenever the script takes the stick.
  Scenario game(withStore({{"currentBlood", 0}, {"coinsNumber", 99}}, autoplaying()));
  game.run({"wait-for-scene battle 5", "wait 3"});
  const engine::Vec2 before = HelloWorld::single->hero->getPosition();
  // Straight right for 2 s: the player lets go first and keeps off the
  // stick until the script is done with it.
  game.run({"joystick 0 2"});
  const engine::Vec2 after = HelloWorld::single->hero->getPosition();
  EXPECT_EQ(after.y, before.y);
  EXPECT_GT(after.x - before.x, 400.0f);
  // And then it plays on.
  game.run({"wait 3"});
  EXPECT_NE(HelloWorld::single->hero->getPosition(), after);
}

}  // namespace

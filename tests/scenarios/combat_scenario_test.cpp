// Combat in the real game, pressed as a person would: the attack and skill
// buttons, the blood-shortage panel, and the credit of a coin drop on the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/g_enemy.h"
#include "game/battle/hello_world.h"
#include "tests/scenarios/scenario.h"

namespace {

// Each test builds a Scenario, some with preset store values, enters the battle, then presses
// buttons or calls game code and compares a JSON snapshot of the game with exact numbers. A
// snapshot does not follow the game, so a test takes a fresh one after each run it wants to check.
// The battle has to be entered first, because its fields are read without checking that they
// exist.
void enterBattle(Scenario& game) {
  game.run({"tap Button_2", "wait-for-scene battle 10"});
}

std::vector<std::string> effects(const rapidjson::Document& state) {
  std::vector<std::string> files;
  for (const rapidjson::Value& call : state["sounds"].GetArray()) {
    if (std::string(call["call"].GetString()) == "effect")
      files.emplace_back(call["file"].GetString());
  }
  return files;
}

// Searches all the effects logged so far, so it proves that a sound was played at some time, not
// when or how often.
bool played(const rapidjson::Document& state, const std::string& file) {
  const std::vector<std::string> files = effects(state);
  return std::find(files.begin(), files.end(), file) != files.end();
}

TEST(CombatScenario, TheAttackButtonCostsBloodAndAttacks) {
  Scenario game;
  enterBattle(game);
  game.run({"tap-tag 112"});
  rapidjson::Document state = game.state();
  EXPECT_EQ(state["battle"]["player"]["currentBlood"].GetInt(), 990);
  EXPECT_EQ(state["store"]["currentBlood"].GetInt(), 990);
  // The bar is a percentage: 990 of a full 1000 reads as 99.0.
  EXPECT_DOUBLE_EQ(state["battle"]["heroBloodBar"].GetDouble(), 99.0);
  EXPECT_EQ(state["battle"]["hero"]["state"].GetInt(), ATTACK);
  EXPECT_FALSE(state["battle"]["canAttack"].GetBool());
  EXPECT_TRUE(played(state, "music/sound/hero1_hit.wav"));
  // The attack has to end within these 0.4 seconds, which gives back both the button and the idle
  // state.
  game.run({"wait 0.4"});
  state = game.state();
  EXPECT_TRUE(state["battle"]["canAttack"].GetBool());
  EXPECT_EQ(state["battle"]["hero"]["state"].GetInt(), IDLE);
}

TEST(CombatScenario, TheSkillButtonStartsTheSkillOnlyWithFullMana) {
  {
    // One point below the 1000 that fills the bar, so this checks the exact limit. The block ends
    // this game before the next one starts.
    Scenario game(withStore({{"currentMana", 999}}));
    enterBattle(game);
    EXPECT_FALSE(game.state()["battle"]["skillButtonBright"].GetBool());
    game.run({"tap Button_13", "wait 0.1"});
    const rapidjson::Document state = game.state();
    EXPECT_EQ(state["battle"]["player"]["currentMana"].GetInt(), 999);
    EXPECT_NE(state["battle"]["hero"]["state"].GetInt(), SKILL);
  }
  Scenario game;
  enterBattle(game);
  // The log may already hold effects from entering the battle, so their count marks where those of
  // the tap begin.
  const std::size_t soundsBefore = effects(game.state()).size();
  game.run({"tap Button_13"});
  const rapidjson::Document state = game.state();
  EXPECT_EQ(state["battle"]["hero"]["state"].GetInt(), SKILL);
  EXPECT_EQ(state["battle"]["player"]["currentMana"].GetInt(), 0);
  EXPECT_EQ(state["store"]["currentMana"].GetInt(), 0);
  EXPECT_DOUBLE_EQ(state["battle"]["heroManaBar"].GetDouble(), 0.0);
  EXPECT_FALSE(state["battle"]["skillButtonBright"].GetBool());
  // The skill's sound and nothing else: the press itself is silent.
  const std::vector<std::string> after = effects(state);
  EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(soundsBefore), after.end()),
            std::vector<std::string>{"music/sound/hero1_ji.wav"});
}

TEST(CombatScenario, ABloodlessPressPausesBehindOneShortagePanel) {
  Scenario game(withStore({{"currentBlood", 0}}));
  enterBattle(game);
  game.run({"tap-tag 112"});
  rapidjson::Document state = game.state();
  EXPECT_TRUE(state["gamePaused"].GetBool());
  ASSERT_EQ(state["battle"]["panels"].Size(), 1u);
  EXPECT_EQ(state["battle"]["panels"][0].GetInt(), 135);
  EXPECT_EQ(state["battle"]["player"]["currentBlood"].GetInt(), 0);
  // The panel is modal: pressing where the button is reaches nothing behind it.
  game.run({"tap-tag 112", "wait 1"});
  state = game.state();
  EXPECT_EQ(state["battle"]["panels"].Size(), 1u);
  EXPECT_NE(state["battle"]["hero"]["state"].GetInt(), ATTACK);
}

TEST(CombatScenario, ACoinCreditShowsOnTheCounterAndBrightensTheSkillAtFullMana) {
  // Both values sit near a limit: mana is 10 short of full, and the coins are at the largest
  // signed 32-bit number. Four more make 2147483651, which the label shows while the store stays
  // at 2147483647.
  Scenario game(withStore({{"currentMana", 990}, {"coinsNumber", 2147483647}}));
  enterBattle(game);
  ASSERT_FALSE(game.state()["battle"]["skillButtonBright"].GetBool());
  // No frame is run after this call, so label, store, mana and button have to be up to date when
  // it returns.
  GEnemy::changeGoldNum(4);
  const rapidjson::Document state = game.state();
  EXPECT_STREQ(state["battle"]["coinsLabel"].GetString(), "2147483651");
  EXPECT_EQ(state["store"]["coinsNumber"].GetInt(), 2147483647);
  EXPECT_EQ(state["battle"]["player"]["currentMana"].GetInt(), 1000);
  EXPECT_TRUE(state["battle"]["skillButtonBright"].GetBool());
  EXPECT_DOUBLE_EQ(state["battle"]["heroManaBar"].GetDouble(), 100.0);
}

}  // namespace

// The account of a run in plain English (--summary): what it says of the
// battle, the title, a paused game, and that the program prints it however
// the run ends.
#include "app/headless/run_summary.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "tests/scenarios/scenario.h"
#include "tests/support/temp_folder.h"

namespace {

::testing::AssertionResult says(const std::string& account, const std::string& part) {
  // The match is an exact substring, so a part may stop early and leave the rest of its line open.
  // Returning an AssertionResult rather than a bool makes a failed EXPECT_TRUE print the whole
  // account.
  if (account.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << account;
}

TEST(RunSummary, TellsHowTheBattleStands) {
  Scenario game(withStore({{"coinsNumber", 70}, {"currentBlood", 500}, {"currentMana", 250}}));
  game.run({"tap Button_2", "wait-for-scene battle", "joystick 90 1", "wait 1"});
  const rapidjson::Document state = game.state();
  const std::string account = runner::describeRun(game.runner().stateJson());

  // Integer division gives the whole seconds, and the match ends before the decimals: 750 frames
  // would look for "After 12", which "After 12.50 s" contains.
  EXPECT_TRUE(says(account, "After " + std::to_string(state["frame"].GetUint64() / 60)));
  EXPECT_TRUE(says(account, "Scene: the battle on map 1. Music is on."));
  // Walked up, and standing again once the joystick let go.
  EXPECT_TRUE(says(account, "Hero: hero 1, grade 1, standing, facing up, at ("));
  // The full stop right after "(25 %)" matters: with full mana the sentence goes on to say that
  // the skill is ready.
  EXPECT_TRUE(says(account, "Coins: 70. Blood: 500 of 1000 (50 %). Mana: 250 of 1000 (25 %)."));
  // The state keeps kind 16 in an array of its own, while the account counts both arrays as
  // enemies alive.
  const std::size_t enemies = state["battle"]["enemies"].Size() + state["battle"]["npc16"].Size();
  ASSERT_GT(enemies, 0u);
  EXPECT_TRUE(says(account, "Enemies alive: " + std::to_string(enemies) + " ("));
  EXPECT_TRUE(says(account, "Sounds: music started twice (music/yinyue.mp3 looping ×2)"));
  EXPECT_TRUE(says(account, "Host calls: "));
  EXPECT_TRUE(says(account, "isMusicPlay"));
}

TEST(RunSummary, OutsideTheBattleTellsTheScreenAndTheSavedProgress) {
  Scenario game(withStore({{"coinsNumber", 42}}, [] {
    runner::RunnerOptions options;
    options.music = false;
    return options;
  }()));
  // No script line has run yet, so this is the state at launch, with the frame count still at 0.
  const std::string account = runner::describeRun(game.runner().stateJson());
  EXPECT_TRUE(says(account, "After 0.00 s of virtual time (0 frames)."));
  EXPECT_TRUE(
      says(account, "Scene: the title screen, its music button showing off. Music is off."));
  EXPECT_TRUE(says(account, "Saved progress: 42 coins"));
  EXPECT_TRUE(says(account, "Sounds: none."));
  EXPECT_FALSE(says(account, "Hero:"));
}

TEST(RunSummary, NamesPanelsPausesAndEnemyKinds) {
  // describeRun needs only the JSON text, so a handwritten state can combine panels, kinds and
  // totals without playing up to them.
  const std::string account = runner::describeRun(R"({
    "time": 12.5, "frame": 750, "scene": "battle", "gamePaused": true,
    "frameLoopRunning": true, "isBgMusic": true,
    "sounds": [{"t": 1, "call": "effect", "file": "a.wav", "loop": false},
               {"t": 2, "call": "effect", "file": "a.wav", "loop": false},
               {"t": 3, "call": "stopAllEffects"}],
    "hostCalls": [{"t": 1, "op": "pay3"}, {"t": 2, "op": "pay3"}],
    "battle": {
      "player": {"mapNumber": 2, "coinsNumber": 5, "currentBlood": 0, "maxBlood": 1000,
                 "currentMana": 1000, "maxMana": 1000},
      "panels": [130, 136],
      "hero": {"kind": 3, "grade": 2, "state": 3, "dir": 5, "x": 100.4, "y": 200.6},
      "enemies": [{"kind": 2}, {"kind": 7}, {"kind": 2}], "npc16": [{"kind": 16}],
      "stats": {"killsByKind": [3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2],
                "coinsEarned": 56, "skillsUsed": 1, "bloodSpent": 90,
                "strikesTaken": 1, "npc16Collected": 2}}})");
  EXPECT_TRUE(says(account, "After 12.50 s of virtual time (750 frames)."));
  EXPECT_TRUE(says(account, "Scene: the battle on map 2; the game is paused."));
  // State 3 reads as using the skill and dir 5 as down-left. The position is rounded, not cut:
  // 100.4 becomes 100 and 200.6 becomes 201.
  EXPECT_TRUE(says(account, "hero 3, grade 2, using its skill, facing down-left, at (100, 201)"));
  EXPECT_TRUE(
      says(account, "Blood: 0 of 1000 (0 %). Mana: 1000 of 1000 (100 %), the skill is ready."));
  // Two of kind 2 and one of kind 7 from "enemies", plus the one in "npc16", make 4.
  EXPECT_TRUE(says(account, "Enemies alive: 4 (2 of kind 2, 1 of kind 7, 1 of kind 16)."));
  EXPECT_TRUE(says(account, "Panels open: pause menu, help."));
  // killsByKind starts at kind 1, so index 0 holds 3 of kind 1, index 6 holds 1 of kind 7 and
  // index 15 holds 2 of kind 16, together 6. Kinds with no kills are left out, and a count of one
  // takes the singular.
  EXPECT_TRUE(says(account,
                   "This battle: 6 enemies down (3 of kind 1, 1 of kind 7, 2 of kind 16), 2 of "
                   "kind 16 collected; 56 coins earned, 1 skill used, 90 blood spent on "
                   "attacks, 1 strike taken.\n"));
  // Only the two effect calls are counted, grouped by file; stopAllEffects plays nothing and is
  // named after them.
  EXPECT_TRUE(says(account, "Sounds: 2 effects (a.wav ×2); also stopAllEffects."));
  EXPECT_TRUE(says(account, "Host calls: 2 (pay3 ×2)."));

  EXPECT_EQ(runner::describeRun("not json"), "The game's state cannot be read.\n");
  // Numbers past what a double holds exactly count as absent, rather than
  // overflowing the percentages.
  EXPECT_TRUE(says(runner::describeRun(R"({"battle": {"player": {
      "currentBlood": 1e300, "maxBlood": 1000,
      "currentMana": 9223372036854775807, "maxMana": 3}}})"),
                   "Blood: 0 of 1000 (0 %). Mana: 0 of 3 (0 %)."));
}

TEST(RunSummary, TheProgramPrintsItAlsoWhenALineFails) {
  TempFolder folder;
  // Nothing taps the start button, so the title stays up and the wait runs out after its one
  // second, which is 60 frames.
  folder.write("script.txt", "wait-for-scene battle 1\n");
  ::testing::internal::CaptureStdout();
  const int status =
      runner::runHeadless({"--script", folder.file("script.txt"), "--summary"}, GAME_ASSET_DIR);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // A wait that runs out ends with 3, unlike the 2 that refused arguments give.
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(says(printed, "After 1.00 s of virtual time (60 frames).\nScene: the title screen"));
}

}  // namespace

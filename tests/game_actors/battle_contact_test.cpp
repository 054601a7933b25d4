// What happens to the hero besides its own attacks, in virtual time: the
// strike of kinds 2 and 12, and the kind-16 creature's contact check.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "combat_test_support.h"
#include "engine/ui/progress_timer.h"

namespace {

using actors_test::CombatBattle;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;
const Vec2 kHeroStart{480.0f, 270.0f};

TEST(EnemyStrike, StrikesBackAtItsKindsTimeAndMayLeaveTheBloodBelowZero) {
  struct Case {
    int kind;
    double testAfterHitSeconds;  // 0.5 s of recoil, then 1.1 s or 1.3 s into the strike
    int blood;                   // 300 less the strike: 400 or 200
  };
  for (const Case c : {Case{2, 1.6, -100}, Case{12, 1.8, 100}}) {
    CombatBattle b;
    HelloWorld& w = b.world();
    w.player.currentBlood = 300;
    const engine::RefPtr<GEnemy> enemy = b.placeEnemy(c.kind, kHeroStart + Vec2(100, 0));
    w.heroNormalAttackCollision(kHeroStart);
    ASSERT_EQ(enemy->getState(), INJURED) << c.kind;
    b.run(0.5);
    EXPECT_EQ(enemy->getState(), ATTACK) << c.kind;

    b.run(c.testAfterHitSeconds - 0.5 - kFrame);
    EXPECT_EQ(w.player.currentBlood, 300) << c.kind;
    b.harness().runFrames(1);
    EXPECT_EQ(w.player.currentBlood, c.blood) << c.kind;
    EXPECT_EQ(CombatBattle::storedInteger("currentBlood"), c.blood) << c.kind;
    EXPECT_EQ(w.heroBloodBar->getPercentage(), c.blood * 100 / 1000) << c.kind;
    EXPECT_EQ(b.hero().getState(), INJURED) << c.kind;
    const Vec2 strikerHeading = enemy->moveVec;
    EXPECT_EQ(b.hero().moveVec, -strikerHeading) << c.kind;
    EXPECT_EQ(w.stats.strikesTaken, 1) << c.kind;
    // Recoiling: no attack, no hero switch, no steering, the view follows.
    EXPECT_FALSE(w.canAttack) << c.kind;
    EXPECT_FALSE(w.canSwitchHero) << c.kind;
    EXPECT_FALSE(w.isScheduled(&HelloWorld::heroMoveUpdate)) << c.kind;
    EXPECT_TRUE(w.isScheduled(&HelloWorld::setView)) << c.kind;

    // Knocked 100 points back along the striker's heading, from 0.2 to 0.4 s.
    const Vec2 struck = b.hero().getPosition();
    b.run(0.4);
    const Vec2 shift = b.hero().getPosition() - struck;
    EXPECT_NEAR(shift.x, strikerHeading.x * 100.0f, 0.01f) << c.kind;
    EXPECT_NEAR(shift.y, strikerHeading.y * 100.0f, 0.01f) << c.kind;
    b.run(0.2);
    EXPECT_EQ(b.hero().getState(), IDLE) << c.kind;
    EXPECT_TRUE(w.canAttack) << c.kind;
    EXPECT_TRUE(w.canSwitchHero) << c.kind;
    EXPECT_TRUE(w.isScheduled(&HelloWorld::heroMoveUpdate)) << c.kind;
    EXPECT_FALSE(w.isScheduled(&HelloWorld::setView)) << c.kind;
  }
}

TEST(EnemyStrike, ABloodlessHeroGoesOnUntilTheNextAttackPress) {
  CombatBattle b;
  HelloWorld& w = b.world();
  w.player.currentBlood = 300;
  const engine::RefPtr<GEnemy> enemy = b.placeEnemy(2, kHeroStart + Vec2(100, 0));
  w.heroNormalAttackCollision(kHeroStart);
  b.run(2.5);
  ASSERT_EQ(w.player.currentBlood, -100);
  EXPECT_EQ(enemy->getState(), WALK);
  w.heroNormalAttackCallback();
  EXPECT_NE(w.getChildByTag(135), nullptr);
  EXPECT_EQ(w.player.currentBlood, -100);
}

TEST(EnemyStrike, NothingLandsOnAHeroInItsSkillOrStillRecoilingOrOutOfReach) {
  struct Case {
    const char* what;
    STATE heroState;
    Vec2 enemyAt;
  };
  const Case cases[] = {
      {"skill", SKILL, {100, 0}},
      {"recoiling", INJURED, {100, 0}},
      // The strike square reaches 150 + the body's 40.
      {"out of reach", IDLE, {0, 191}},
  };
  for (const Case& c : cases) {
    CombatBattle b;
    HelloWorld& w = b.world();
    const engine::RefPtr<GEnemy> enemy = b.placeEnemy(2, kHeroStart + c.enemyAt);
    enemy->setState(ATTACK);
    b.hero().setState(c.heroState);
    w.enemyAttackCollision(enemy.get());
    EXPECT_EQ(w.player.currentBlood, 1000) << c.what;
    EXPECT_EQ(b.hero().getState(), c.heroState) << c.what;
    EXPECT_TRUE(w.canAttack) << c.what;
    EXPECT_EQ(w.stats.strikesTaken, 0) << c.what;
  }
}

TEST(EnemyStrike, AStoredBloodNearTheIntegerLimitStopsThereInsteadOfWrapping) {
  CombatBattle b;
  HelloWorld& w = b.world();
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  w.player.currentBlood = kLowest + 100;
  const engine::RefPtr<GEnemy> enemy = b.placeEnemy(2, kHeroStart + Vec2(100, 0));
  enemy->setState(ATTACK);
  w.enemyAttackCollision(enemy.get());
  EXPECT_EQ(w.player.currentBlood, kLowest);
  EXPECT_EQ(CombatBattle::storedInteger("currentBlood"), kLowest);
  EXPECT_EQ(w.stats.strikesTaken, 1);
}

// The spawn tick (every 0.2 s) turns the contact check on when the creature
// is there; the check runs once a second from then on.
TEST(Kind16Contact, ATouchCollectsItAtTheNextCheckAndItsCoinsFollow) {
  CombatBattle b;
  HelloWorld& w = b.world();
  w.player.currentMana = 0;
  const std::int64_t coins = w.player.coinsNumber;
  // 299 points away: closer than 300, and its wide body touches the hero's.
  const engine::RefPtr<GEnemy> creature = b.placeEnemy(16, kHeroStart + Vec2(299, 0));
  // The hero's attacks pass over it.
  w.heroNormalAttackCollision(kHeroStart);
  w.skillAttackCollision(kHeroStart);
  EXPECT_EQ(creature->blood, 1);

  b.run(0.2);
  ASSERT_TRUE(w.npc16Scheduled);
  b.run(1.0 - kFrame);
  EXPECT_NE(creature->getState(), DEAD);
  b.harness().runFrames(1);
  EXPECT_EQ(creature->getState(), DEAD);
  EXPECT_EQ(creature->bloodBar->getPercentage(), 0.0f);
  EXPECT_EQ(creature->blood, 1);
  EXPECT_TRUE(w.npc16Vect.empty());
  EXPECT_EQ(w.enemyCounts[15], 0);
  EXPECT_EQ(w.stats.npc16Collected, 1);
  EXPECT_EQ(w.stats.killsByKind[15], 1);

  // Gone 1.5 s after the check; its 7 frames of 0.15 s and then 1.4 s of
  // coin flight bring 10 coins and 40 mana 2.45 s after it.
  b.run(1.5 - kFrame);
  EXPECT_NE(creature->getParent(), nullptr);
  b.harness().runFrames(1);
  EXPECT_EQ(creature->getParent(), nullptr);
  b.run(0.95 - kFrame);
  EXPECT_EQ(w.player.coinsNumber, coins);
  b.harness().runFrames(1);
  EXPECT_EQ(w.player.coinsNumber, coins + 10);
  EXPECT_EQ(w.player.currentMana, 40);
  // The next spawn tick finds none and turns the check off.
  EXPECT_FALSE(w.npc16Scheduled);
}

TEST(Kind16Contact, ThreeHundredPointsAwayIsNoContactAndBeyondTheFieldItIsCulled) {
  struct Case {
    const char* what;
    Vec2 at;
    bool culled;
  };
  const Case cases[] = {
      {"300 points away", kHeroStart + Vec2(300, 0), false},
      {"past the right edge", {3180.5f, 800.0f}, true},
      {"on the right edge", {3180.0f, 800.0f}, false},
      {"below the bottom", {900.0f, -300.5f}, true},
  };
  for (const Case& c : cases) {
    CombatBattle b;
    HelloWorld& w = b.world();
    const std::int64_t coins = w.player.coinsNumber;
    const engine::RefPtr<GEnemy> creature = b.placeEnemy(16, c.at);
    b.run(1.2);
    EXPECT_NE(creature->getState(), DEAD) << c.what;
    EXPECT_EQ(creature->getParent() == nullptr, c.culled) << c.what;
    EXPECT_EQ(w.npc16Vect.empty(), c.culled) << c.what;
    EXPECT_EQ(w.enemyCounts[15], c.culled ? 0 : 1) << c.what;
    b.run(3.0);
    EXPECT_EQ(w.player.coinsNumber, coins) << c.what;
    EXPECT_EQ(w.stats.npc16Collected, 0) << c.what;
  }
}

}  // namespace

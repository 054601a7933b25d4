// The hero's attacks in virtual time: cost, lockouts, combo, hit resolution,
// kills, and the skills of the three heroes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat_test_support.h"
#include "engine/core/director.h"
#include "engine/ui/progress_timer.h"

namespace {

using actors_test::CombatBattle;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;
const Vec2 kHeroStart{480.0f, 270.0f};

// Every attack polygon test the battle reports, with the frame it came in.
struct HitTestLog {
  struct Test {
    std::uint64_t frame;
    float width;  // 700 for a normal attack, 400 for a skill, 300 for a strike
    Vec2 centre;
    bool hit;
  };
  std::vector<Test> tests;

  explicit HitTestLog(HelloWorld& world) {
    world.hitTestObserver = [this](const std::vector<Vec2>& polygon, bool hit) {
      const Vec2 centre = (polygon[0] + polygon[2]) * 0.5f;
      tests.push_back({engine::Director::getInstance()->getTotalFrames(),
                       polygon[1].x - polygon[0].x, centre, hit});
    };
  }
  std::vector<std::uint64_t> framesOfWidth(float width) const {
    std::vector<std::uint64_t> frames;
    for (const Test& t : tests)
      if (t.width == width) frames.push_back(t.frame);
    return frames;
  }
};

std::uint64_t frameNow() {
  return engine::Director::getInstance()->getTotalFrames();
}

TEST(HeroAttack, APressCostsBloodAndLocksTheButtonForItsKindsTime) {
  struct Case {
    int kind;
    int lockoutFrames;  // 0.4 s for heroes 1 and 2, 1.5 s for hero 3
  };
  for (const Case c : {Case{1, 24}, Case{2, 24}, Case{3, 90}}) {
    CombatBattle b(c.kind);
    HelloWorld& w = b.world();
    w.heroNormalAttackCallback();
    EXPECT_EQ(w.player.currentBlood, 990) << c.kind;
    EXPECT_EQ(CombatBattle::storedInteger("currentBlood"), 990) << c.kind;
    EXPECT_EQ(w.heroBloodBar->getPercentage(), 99.0f) << c.kind;
    EXPECT_EQ(b.hero().getState(), ATTACK) << c.kind;
    EXPECT_FALSE(w.canSwitchHero) << c.kind;
    EXPECT_FALSE(w.isScheduled(&HelloWorld::heroMoveUpdate)) << c.kind;
    EXPECT_TRUE(w.isScheduled(&HelloWorld::setView)) << c.kind;

    // One frame before the button comes back a press costs nothing.
    b.harness().runFrames(c.lockoutFrames - 1);
    w.heroNormalAttackCallback();
    EXPECT_EQ(w.player.currentBlood, 990) << c.kind;
    EXPECT_EQ(b.hero().getState(), ATTACK) << c.kind;

    b.harness().runFrames(1);
    EXPECT_TRUE(w.canAttack) << c.kind;
    EXPECT_TRUE(w.canSwitchHero) << c.kind;
    EXPECT_EQ(b.hero().getState(), IDLE) << c.kind;
    EXPECT_TRUE(w.isScheduled(&HelloWorld::heroMoveUpdate)) << c.kind;
    EXPECT_FALSE(w.isScheduled(&HelloWorld::setView)) << c.kind;
    w.heroNormalAttackCallback();
    EXPECT_EQ(w.player.currentBlood, 980) << c.kind;
    EXPECT_EQ(w.stats.bloodSpent, 20) << c.kind;
    EXPECT_EQ(w.stats.attacksAccepted, 2) << c.kind;
  }
}

TEST(HeroAttack, WithoutBloodAPressPausesAndOpensOneShortagePanel) {
  CombatBattle b;
  HelloWorld& w = b.world();
  w.player.currentBlood = 10;
  w.heroNormalAttackCallback();
  EXPECT_EQ(w.player.currentBlood, 0);
  EXPECT_EQ(CombatBattle::storedInteger("currentBlood"), 0);
  b.run(0.4);

  w.heroNormalAttackCallback();
  EXPECT_TRUE(engine::Director::getInstance()->isPaused());
  engine::Node* panel = w.getChildByTag(135);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 2);
  EXPECT_EQ(w.player.currentBlood, 0);
  EXPECT_TRUE(w.canAttack);
  EXPECT_EQ(b.hero().getState(), IDLE);

  // A second press behind the open panel adds nothing.
  w.heroNormalAttackCallback();
  int panels = 0;
  for (engine::Node* child : w.getChildren()) panels += child->getTag() == 135;
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(w.stats.bloodSpent, 10);
  EXPECT_EQ(w.stats.attacksAccepted, 1);
}

TEST(HeroAttack, TheComboStepsWithinHalfASecondOfTheLastAttacksEndByTheEngineClock) {
  // Heroes 1 and 2 take `lastTime` 0.3 s into an attack and accept the
  // button again 0.1 s later: waiting w more seconds makes the gap 100 ms +
  // w, which continues the combo up to 499 ms.
  struct Press {
    double waitAfterReturn;
    int expectedStep;
  };
  const Press presses[] = {{0, 1}, {0, 2},    {0.35, 3}, {0, 4},  {0, 5},
                           {0, 1}, {0.45, 1}, {0, 2},    {1.0, 1}};
  for (int kind : {1, 2}) {
    CombatBattle b(kind);
    HelloWorld& w = b.world();
    for (const Press& press : presses) {
      b.run(press.waitAfterReturn);
      w.heroNormalAttackCallback();
      EXPECT_EQ(b.hero().attackIndex, press.expectedStep) << "hero " << kind;
      b.run(0.4);
    }
    EXPECT_EQ(w.lastTime, w.getCurrentTime() - 100);
  }
  CombatBattle b(3);
  for (int press = 0; press < 3; ++press) {
    b.world().heroNormalAttackCallback();
    EXPECT_EQ(b.hero().attackIndex, 1);
    b.run(1.5);
  }
  EXPECT_EQ(b.world().lastTime, 0);
}

TEST(HitResolution, TestsOnlyLiveEnemiesWithin300PointsThatAreNeitherStrikingNorRecoiling) {
  CombatBattle b;
  HelloWorld& w = b.world();
  HitTestLog log(w);
  b.hero().attack = 150;
  // Each stands where the 700-point attack square overlaps its body.
  const engine::RefPtr<GEnemy> atReach = b.placeEnemy(3, kHeroStart + Vec2(300.0f, 0.0f));
  const engine::RefPtr<GEnemy> beyond = b.placeEnemy(3, kHeroStart + Vec2(0.0f, -300.5f));
  const engine::RefPtr<GEnemy> recoiling = b.placeEnemy(1, kHeroStart + Vec2(100.0f, 0.0f));
  recoiling->setState(INJURED);
  const engine::RefPtr<GEnemy> striking = b.placeEnemy(2, kHeroStart + Vec2(-100.0f, 0.0f));
  striking->setState(ATTACK);
  const engine::RefPtr<GEnemy> walking = b.placeEnemy(1, kHeroStart + Vec2(0.0f, 100.0f));

  w.heroNormalAttackCollision(kHeroStart);

  // 150 on 100 blood: 0, not below, and killed.
  EXPECT_EQ(atReach->blood, 0);
  EXPECT_EQ(atReach->bloodBar->getPercentage(), 0.0f);
  EXPECT_EQ(atReach->getState(), DEAD);
  EXPECT_EQ(beyond->blood, 100);
  EXPECT_EQ(recoiling->blood, 300);
  EXPECT_EQ(striking->blood, 3200);
  EXPECT_EQ(walking->blood, 150);
  EXPECT_EQ(walking->bloodBar->getPercentage(), 50.0f);
  EXPECT_EQ(walking->getState(), INJURED);
  // The killed one has left the list and freed its place at once.
  EXPECT_EQ(w.enemyVect.size(), 4u);
  EXPECT_EQ(w.enemyCounts[2], 1);
  EXPECT_EQ(w.stats.killsByKind[2], 1);
  EXPECT_NE(atReach->getParent(), nullptr);  // its body still dies on the map

  // One test, reported as the attack square moved onto the attack point.
  ASSERT_EQ(log.tests.size(), 1u);
  EXPECT_EQ(log.tests[0].width, 700.0f);
  EXPECT_EQ(log.tests[0].centre, kHeroStart);
  EXPECT_TRUE(log.tests[0].hit);

  // Nothing in reach: reported as a miss.
  w.heroNormalAttackCollision(kHeroStart + Vec2(2000.0f, 1000.0f));
  ASSERT_EQ(log.tests.size(), 2u);
  EXPECT_FALSE(log.tests[1].hit);
}

TEST(HitResolution, KnocksBackAlongTheHerosFacingOrStraightAwayFromTheHero) {
  struct Case {
    const char* what;
    int heroKind;
    bool skill;
    Vec2 enemyAt;  // relative to the hero, which faces RIGHT
    Vec2 expectedShift;
  };
  const float diagonal = 100.0f / std::sqrt(2.0f);
  const Case cases[] = {
      // Above the hero, but pushed along its facing.
      {"hero 1 normal", 1, false, {0, 100}, {100, 0}},
      {"hero 2 normal", 2, false, {0, -100}, {100, 0}},
      {"hero 3 normal", 3, false, {0, 100}, {0, 100}},
      {"skill", 1, true, {100, 100}, {diagonal, diagonal}},
  };
  for (const Case& c : cases) {
    CombatBattle b(c.heroKind);
    b.hero().dir = RIGHT;
    b.hero().moveVec = Vec2(1.0f, 0.0f);
    // Kind 13 survives every hit here (2800 blood).
    const engine::RefPtr<GEnemy> enemy = b.placeEnemy(13, kHeroStart + c.enemyAt);
    if (c.skill) {
      b.world().skillAttackCollision(kHeroStart);
      EXPECT_EQ(enemy->blood, 2800 - 1000) << c.what;
    } else {
      b.world().heroNormalAttackCollision(kHeroStart);
    }
    ASSERT_EQ(enemy->getState(), INJURED) << c.what;
    // The knock-back takes 0.2 to 0.4 s after the hit; then it walks off.
    b.run(0.4);
    const Vec2 shift = enemy->getPosition() - (kHeroStart + c.enemyAt);
    EXPECT_NEAR(shift.x, c.expectedShift.x, 0.01f) << c.what;
    EXPECT_NEAR(shift.y, c.expectedShift.y, 0.01f) << c.what;
  }
}

TEST(HitResolution, EnemiesKilledByOneHitFall002SecondsApartAndGo18SecondsLater) {
  CombatBattle b;
  HelloWorld& w = b.world();
  const engine::RefPtr<GEnemy> enemies[3] = {b.placeEnemy(3, kHeroStart + Vec2(100, 0)),
                                             b.placeEnemy(3, kHeroStart + Vec2(0, 100)),
                                             b.placeEnemy(3, kHeroStart + Vec2(-100, 0))};
  const std::uint64_t start = frameNow();
  w.heroNormalAttackCollision(kHeroStart);
  EXPECT_TRUE(w.enemyVect.empty());
  EXPECT_EQ(w.enemyCounts[2], 0);

  // Recoils (speed 120 from the recoil on) at 0, 0.02 and 0.04 s: the first
  // frames at or after those times are frames 1, 2 and 3 after the hit.
  // Removal 1.8 s after each recoil: frames 108, 110 (1.82 s) and 111 (1.84 s).
  const std::uint64_t recoilFrames[3] = {1, 2, 3};
  const std::uint64_t goneFrames[3] = {108, 110, 111};
  std::uint64_t sawRecoil[3] = {0, 0, 0};
  std::uint64_t sawGone[3] = {0, 0, 0};
  for (int frame = 1; frame <= 120; ++frame) {
    b.harness().runFrames(1);
    for (int i = 0; i < 3; ++i) {
      if (!sawRecoil[i] && enemies[i]->speed == 120) sawRecoil[i] = frameNow() - start;
      if (!sawGone[i] && enemies[i]->getParent() == nullptr) sawGone[i] = frameNow() - start;
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sawRecoil[i], recoilFrames[i]) << "enemy " << i;
    EXPECT_EQ(sawGone[i], goneFrames[i]) << "enemy " << i;
  }
  EXPECT_EQ(w.stats.killsByKind[2], 3);
}

TEST(HitResolution, AKindFifteenKillDropsItsCoinsThoughItsDyingEndsAsItsBodyGoes) {
  CombatBattle b;
  HelloWorld& w = b.world();
  w.player.currentMana = 0;
  b.hero().attack = 5000;
  const engine::RefPtr<GEnemy> boss = b.placeEnemy(15, kHeroStart + Vec2(100, 0));
  const std::int64_t coins = w.player.coinsNumber;
  w.heroNormalAttackCollision(kHeroStart);
  ASSERT_EQ(boss->getState(), DEAD);
  // Death 0.3 s after the hit; its 10 frames of 0.15 s end at 1.8 s, the
  // very frame its body is removed; the first coin arrives 1.4 s later.
  b.run(1.8);
  EXPECT_EQ(boss->getParent(), nullptr);
  b.run(1.4 - kFrame);
  EXPECT_EQ(w.player.coinsNumber, coins);
  b.harness().runFrames(1);
  EXPECT_EQ(w.player.coinsNumber, coins + 200);
  EXPECT_EQ(w.player.currentMana, 800);
  EXPECT_EQ(w.stats.coinsEarned, 200);
}

TEST(HeroAttack, ASkillOrStrikeThatCutsHeroOnesLungeShortLeavesTheBarsAboveTheHero) {
  // The lunge moves the hero and, as a copy, its bars; whatever stops the
  // hero's part halfway must not let the bars' part run on alone.
  for (const bool strike : {false, true}) {
    CombatBattle b;
    HelloWorld& w = b.world();
    b.hero().moveVec = Vec2(1.0f, 0.0f);
    w.heroNormalAttackCallback();
    b.run(0.05);  // a quarter of the 0.2 s lunge
    ASSERT_GT(b.hero().getPositionX(), kHeroStart.x) << strike;
    ASSERT_LT(b.hero().getPositionX(), kHeroStart.x + 90.0f) << strike;
    if (strike) {
      // Placed after the attack's hit, so that only this strike lands.
      const engine::RefPtr<GEnemy> striker = b.placeEnemy(2, kHeroStart + Vec2(100, 0));
      striker->setState(ATTACK);
      w.enemyAttackCollision(striker.get());
      ASSERT_EQ(w.stats.strikesTaken, 1);
    } else {
      w.heroSkillAttackCallback();
    }
    b.run(2.0);
    const Vec2 above = b.hero().getPosition() + Vec2(0.0f, 125.0f);
    EXPECT_NEAR(w.heroBarLayer->getPositionX(), above.x, 0.01f) << strike;
    EXPECT_NEAR(w.heroBarLayer->getPositionY(), above.y, 0.01f) << strike;
  }
}

TEST(HeroSkill, StartsOnlyBySpendingTheManaAndStopsTheMovementTick) {
  CombatBattle b;
  HelloWorld& w = b.world();
  ASSERT_EQ(w.player.currentMana, 1000);
  w.heroSkillAttackCallback();
  EXPECT_EQ(w.player.currentMana, 0);
  EXPECT_EQ(CombatBattle::storedInteger("currentMana"), 0);
  EXPECT_EQ(w.heroManaBar->getPercentage(), 0.0f);
  EXPECT_EQ(b.hero().getState(), SKILL);
  EXPECT_FALSE(w.canAttack);
  EXPECT_FALSE(w.canSwitchHero);
  EXPECT_FALSE(w.isScheduled(&HelloWorld::heroMoveUpdate));
  EXPECT_EQ(w.stats.skillsUsed, 1);
}

TEST(HeroSkill, HeroOnesSkillDuringItsAttackHitsOnItsOwnTimeAfterTheAttackEnds) {
  CombatBattle b;
  HelloWorld& w = b.world();
  HitTestLog log(w);
  w.heroNormalAttackCallback();
  b.run(0.1);
  const std::uint64_t skillStart = frameNow();
  w.heroSkillAttackCallback();
  EXPECT_EQ(b.hero().getState(), SKILL);

  // The attack's end, 0.4 s after its press, still returns the hero to idle.
  b.run(0.3);
  EXPECT_EQ(b.hero().getState(), IDLE);
  EXPECT_TRUE(w.canAttack);
  // The skill's own hit comes 1.2 s after its start, and its end 0.5 s later.
  b.run(1.5);
  EXPECT_EQ(log.framesOfWidth(400.0f), std::vector<std::uint64_t>{skillStart + 72});
  EXPECT_EQ(b.hero().getState(), IDLE);
  EXPECT_TRUE(w.isScheduled(&HelloWorld::heroMoveUpdate));
}

TEST(HeroSkill, HeroThreesSpinHitsThirteenTimesAndEndsEvenWhenStartedDuringItsAttack) {
  // The attack's end (1.5 s after its press) comes before or during the
  // spin; neither cancels the spin nor leaves its area test running.
  for (double skillAfter : {-1.0, 0.3, 1.0}) {
    CombatBattle b(3);
    HelloWorld& w = b.world();
    HitTestLog log(w);
    if (skillAfter >= 0) {
      w.heroNormalAttackCallback();
      b.run(skillAfter);
    }
    const std::uint64_t start = frameNow();
    w.heroSkillAttackCallback();
    b.run(4.7 - kFrame);
    EXPECT_EQ(b.hero().getState(), SKILL) << skillAfter;
    EXPECT_FALSE(w.canAttack) << skillAfter;
    b.harness().runFrames(1);
    EXPECT_EQ(b.hero().getState(), IDLE) << skillAfter;
    EXPECT_TRUE(w.canAttack) << skillAfter;
    EXPECT_TRUE(w.isScheduled(&HelloWorld::heroMoveUpdate)) << skillAfter;
    EXPECT_FALSE(w.isScheduled(&HelloWorld::setView)) << skillAfter;
    b.run(3.0);

    // After a 0.7 s wind-up, every 0.3 s of the 4 s spin: 0.3 … 3.9 s.
    std::vector<std::uint64_t> expected;
    for (int k = 1; k <= 13; ++k) expected.push_back(start + 42 + 18 * k);
    EXPECT_EQ(log.framesOfWidth(400.0f), expected) << skillAfter;
  }
}

TEST(HeroSkill, AnyReturnToIdleEndsTheSpinsAreaTest) {
  CombatBattle b(3);
  HelloWorld& w = b.world();
  HitTestLog log(w);
  w.heroSkillAttackCallback();
  b.run(1.0 + kFrame);  // the wind-up and the spin's first test
  ASSERT_EQ(log.framesOfWidth(400.0f).size(), 1u);
  w.hero_changeToIdle();
  b.run(5.0);
  EXPECT_EQ(log.framesOfWidth(400.0f).size(), 1u);
  EXPECT_FALSE(w.isScheduled(&HelloWorld::hero1_skillAttackCollision));
}

TEST(HeroSkill, TheSpinWalksWithTheJoystickWithoutBreakingItsAnimation) {
  CombatBattle b(3);
  b.world().heroSkillAttackCallback();
  b.run(1.0);  // into the spin
  const engine::SpriteFrame* before = b.hero().getSpriteFrame();
  b.harness().touchDown(0, Vec2(150, 150));
  b.harness().touchMove(0, Vec2(250, 150));
  b.run(1.0);
  EXPECT_GT(b.hero().getPositionX(), kHeroStart.x + 200.0f);
  EXPECT_EQ(b.hero().getState(), SKILL);
  // Still the spin's frames, not the walk's.
  EXPECT_NE(b.hero().getSpriteFrame(), before);
  bool spinFrame = false;
  for (int n = 1; n <= 4; ++n)
    spinFrame |= b.hero().getSpriteFrame() ==
                 actors_test::cachedFrame("hero3_ji2_" + std::to_string(n) + ".png");
  EXPECT_TRUE(spinFrame);
}

TEST(HeroRanged, HeroTwosBulletCarriesTheHitAlongItsFlightAndIsGoneAfterHalfASecond) {
  CombatBattle b(2);
  HelloWorld& w = b.world();
  b.hero().dir = LEFT;
  b.hero().moveVec = Vec2(-1.0f, 0.0f);
  // 500 points left of the hero: out of reach of a hit at the hero itself,
  // within 300 of the bullet from 0.4 s on (bullet at x 240).
  const engine::RefPtr<GEnemy> target = b.placeEnemy(13, kHeroStart + Vec2(-500, 0));
  w.heroNormalAttackCallback();
  // Fired by the attack's first step, a frame after the press.
  b.harness().runFrames(1);
  ASSERT_EQ(b.hero().normalBulletVect.size(), 1u);
  const engine::RefPtr<engine::Sprite> bullet = b.hero().normalBulletVect.at(0);
  EXPECT_EQ(bullet->getSpriteFrame(), actors_test::cachedFrame("hero2_zidan3_1.png"));
  EXPECT_EQ(bullet->getScaleX(), -1.0f);
  EXPECT_EQ(bullet->getLocalZOrder(), 1);

  // Tested every 0.1 s of its flight: the fourth test, 0.4 s out, is the
  // first within 300 points of the enemy.
  b.run(0.4 - kFrame);
  EXPECT_EQ(target->blood, 2800);
  b.harness().runFrames(1);
  EXPECT_EQ(target->blood, 2800 - 100);
  b.run(0.1);
  EXPECT_EQ(bullet->getParent(), nullptr);
  EXPECT_TRUE(b.hero().normalBulletVect.empty());
  b.run(0.1);
  EXPECT_FALSE(b.hero().isScheduled(&Hero::hero2_openNormalAttackDetection));
}

TEST(HeroSkill, HeroTwosLightBulletsFallOneByOneAndHitWhereTheyLand) {
  CombatBattle b(2);
  HelloWorld& w = b.world();
  HitTestLog log(w);
  w.heroSkillAttackCallback();
  // The skill's first step, in the next frame, drops the bullets: their
  // times count from that frame.
  b.harness().runFrames(1);
  const std::uint64_t dropped = frameNow();
  Hero& hero = b.hero();
  ASSERT_EQ(hero.skillBulletVect.size(), 5u);
  std::vector<engine::RefPtr<engine::Sprite>> bullets;
  for (std::size_t i = 0; i < 5; ++i) {
    engine::Sprite* bullet = hero.skillBulletVect.at(i);
    bullets.push_back(bullet);
    EXPECT_FALSE(bullet->isVisible());
    EXPECT_EQ(bullet->getPosition(), kHeroStart + actors_test::kBulletPoints[i] + Vec2(0, 150));
  }
  // The hero moves away; the bullets still land where they were aimed.
  hero.setPosition(kHeroStart + Vec2(700, 0));

  b.harness().runFrames(35);
  EXPECT_FALSE(bullets[0]->isVisible());
  b.harness().runFrames(1);  // 0.6 s: bullet 0 shows
  EXPECT_TRUE(bullets[0]->isVisible());
  EXPECT_FALSE(bullets[1]->isVisible());
  b.run(2.0);
  EXPECT_TRUE(hero.skillBulletVect.empty());
  EXPECT_EQ(hero.getState(), IDLE);

  // Bullet i hits at 1.3 + 0.3 i s, at its landing point.
  std::vector<std::uint64_t> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(dropped + 78 + 18 * static_cast<std::uint64_t>(i));
  EXPECT_EQ(log.framesOfWidth(400.0f), expected);
  for (std::size_t i = 0; i < log.tests.size(); ++i)
    EXPECT_EQ(log.tests[i].centre, kHeroStart + actors_test::kBulletPoints[i]) << i;
  for (const auto& bullet : bullets) EXPECT_EQ(bullet->getParent(), nullptr);
}

}  // namespace

// The statistics count each accepted attack once, and once more as landed
// when any of its hits lands: hero 2's bullet that hits one enemy at the
// hero and another on a later test of its flight is one landed attack, and
// a press into the void lands nothing.
TEST(HeroAttack, EachAcceptedAttackCountsOnceAndLandsAtMostOnce) {
  struct Case {
    int kind;
    std::vector<float> enemiesLeftOfHero;
    int landed;
  } cases[] = {{1, {100.0f}, 1}, {2, {100.0f, 500.0f}, 1}, {3, {100.0f}, 1}, {1, {}, 0}, {2, {}, 0},
               {3, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("hero " + std::to_string(c.kind) + ", " +
                 std::to_string(c.enemiesLeftOfHero.size()) + " enemies");
    CombatBattle b(c.kind);
    HelloWorld& w = b.world();
    b.hero().dir = LEFT;
    b.hero().moveVec = Vec2(-1.0f, 0.0f);
    std::vector<engine::RefPtr<GEnemy>> targets;
    for (const float left : c.enemiesLeftOfHero) {
      targets.push_back(b.placeEnemy(13, kHeroStart + Vec2(-left, 0.0f)));
      targets.back()->blood = targets.back()->maxBlood = 100000;  // never killed
    }
    w.heroNormalAttackCallback();
    b.run(1.6);
    EXPECT_EQ(w.stats.attacksAccepted, 1);
    EXPECT_EQ(w.stats.attacksLanded, c.landed);
    for (const engine::RefPtr<GEnemy>& target : targets) {
      EXPECT_EQ(target->blood, 100000 - b.hero().attack) << "each enemy is hit";
    }
  }
}

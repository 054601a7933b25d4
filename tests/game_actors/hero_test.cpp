/*
 * Checks the hero's values by kind and grade, the switch between heroes, and the moves it makes:
 * the walking step, the lunge of an attack and the knock-back of an injury. Calls are made
 * directly on the battle's hero, then virtual time runs until the expected frame or position is
 * due. The blood and mana bars sit on a layer of their own, 125 points above the hero, and have to
 * make the same moves.
 */
#include "game/actors/hero.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "actor_test_support.h"
#include "engine/core/action_move.h"
#include "engine/platform/recording_audio_backend.h"
#include "engine/platform/settings_store.h"
#include "game/shell/bg_music.h"

namespace {

using actors_test::cachedFrame;
using actors_test::TestBattle;

TEST(HeroValuesTest, ByKindAndGrade) {
  TestBattle battle{false};
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    int kind;
    int grade;
    int attack;
    int skillAttack;
    int upgradePrice;
  };
  // The values grow in a straight line with the grade. Hero 1 has attack 80 + 20g, skill 900 +
  // 100g and price 160 + 40g; hero 2 differs in its price, 140 + 60g; hero 3 has attack 240 + 60g
  // and price 120 + 80g. For hero 3 at grade 21,474,838 the skill would be 2,147,484,700, just
  // past the 32-bit limit, while its attack and price still fit.
  const Case cases[] = {
      {1, 1, 100, 1000, 200},
      {1, 5, 180, 1400, 360},
      {1, 10, 280, 1900, 560},
      {2, 1, 100, 1000, 200},
      {2, 10, 280, 1900, 740},
      {3, 1, 300, 1000, 200},
      {3, 3, 420, 1200, 360},
      {3, 10, 840, 1900, 920},
      // Stored grades are used as they are: a missing key (0), a negative
      // one, and ones whose values leave the 32-bit range, held at its ends.
      {1, 0, 80, 900, 160},
      {1, -5, -20, 400, -40},
      {3, 21'474'838, 1'288'490'520, kMax, 1'717'987'160},
      {1, kMax, kMax, kMax, kMax},
      {2, kMin, kMin, kMin, kMin},
  };
  for (const auto& c : cases) {
    auto hero = Hero::create(c.kind);
    hero->grade = c.grade;
    hero->setHero();
    EXPECT_EQ(hero->attack, c.attack) << "kind " << c.kind << " grade " << c.grade;
    EXPECT_EQ(hero->skillAttack, c.skillAttack) << "kind " << c.kind << " grade " << c.grade;
    EXPECT_EQ(hero->upgradePrice, c.upgradePrice) << "kind " << c.kind << " grade " << c.grade;
  }

  struct Unlock {
    int kind;
    int unlockPrice;
    bool isUnlocked;
  };
  // Hero 1 is free and open from the start; the other two begin locked with a price.
  for (const Unlock u : {Unlock{1, 0, true}, Unlock{2, 2000, false}, Unlock{3, 5000, false}}) {
    auto hero = Hero::create(u.kind);
    EXPECT_EQ(hero->spriteName, "hero" + std::to_string(u.kind));
    EXPECT_EQ(hero->typeName, "hero");
    EXPECT_EQ(hero->unlockPrice, u.unlockPrice);
    EXPECT_EQ(hero->isUnlocked, u.isUnlocked);
    EXPECT_EQ(hero->grade, 1);
    EXPECT_EQ(hero->speed, 8);
    EXPECT_EQ(hero->attackIndex, 1);
  }

  // A kind outside 1 … 3 changes nothing.
  auto hero = Hero::create(1);
  // The values stay those of grade 1 that create worked out, although the grade now reads 9.
  hero->kind = 7;
  hero->grade = 9;
  hero->setHero();
  EXPECT_EQ(hero->attack, 100);
  EXPECT_EQ(hero->upgradePrice, 200);
}

class HeroTest : public ::testing::Test {
 protected:
  Hero& hero() const { return *battle.world().hero; }
  engine::Node& bars() const { return *battle.world().heroBarLayer; }

  TestBattle battle{false};
};

TEST_F(HeroTest, ChangeHeroKeepsFacingAndMovementAndReadsTheStoredGrade) {
  // Grades are stored under "grade" followed by the kind. At grade 4, hero 2 has attack 80 + 80 =
  // 160 and price 140 + 240 = 380.
  engine::SettingsStore::getInstance().setIntegerForKey("grade2", 4);
  hero().dir = LEFT;
  hero().moveVec = engine::Vec2(-1.0f, 0.0f);
  hero().setPosition(700.0f, 300.0f);
  hero().changeHero(2);

  EXPECT_EQ(hero().kind, 2);
  EXPECT_EQ(hero().spriteName, "hero2");
  EXPECT_EQ(hero().dir, LEFT);
  EXPECT_EQ(hero().moveVec, engine::Vec2(-1.0f, 0.0f));
  EXPECT_EQ(hero().grade, 4);
  EXPECT_EQ(hero().attack, 160);
  EXPECT_EQ(hero().upgradePrice, 380);
  EXPECT_EQ(hero().getPosition(), engine::Vec2(700.0f, 300.0f));
  EXPECT_EQ(hero().getState(), WALK);
  EXPECT_EQ(hero().getScaleX(), -1.0f);
  EXPECT_EQ(hero().getScaleY(), 1.3333334f);
  battle.harness.runFrames(1);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero2_zhan3_1.png"));
  // A single action shows that the new hero's walk replaced the old one and was not added to it.
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
}

TEST_F(HeroTest, WalkStepsEightPointsAndRestartsItsAnimationOnlyOnChange) {
  hero().stopAllActions();
  hero().dir = RIGHT;
  hero().moveVec = engine::Vec2(1.0f, 0.0f);
  hero().walk();  // facing changed since the last walk: the walk animation starts
  EXPECT_EQ(hero().lastDir, RIGHT);
  EXPECT_EQ(hero().lastState, WALK);
  // One step is 8 points along moveVec, made at once by the call and not by an action, so the
  // position can be checked without running a frame.
  EXPECT_EQ(hero().getPosition(), engine::Vec2(488.0f, 270.0f));
  EXPECT_EQ(bars().getPosition(), engine::Vec2(488.0f, 395.0f));
  battle.harness.runSeconds(0.25);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_pao3_3.png"));

  // The animation stands at its third frame. Had this call restarted it, the next check would find
  // the first frame again.
  hero().walk();  // nothing changed: only the step
  EXPECT_EQ(hero().getPosition(), engine::Vec2(496.0f, 270.0f));
  EXPECT_EQ(bars().getPosition(), engine::Vec2(496.0f, 395.0f));
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
  battle.harness.runFrames(1);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_pao3_3.png"));

  // The direction is a unit vector, so a diagonal step is also 8 points long, about 5.66 along
  // each axis.
  const engine::Vec2 diagonal = engine::Vec2(1.0f, 1.0f).getNormalized();
  hero().moveVec = diagonal;
  hero().walk();
  EXPECT_EQ(hero().getPosition(), engine::Vec2(496.0f, 270.0f) + diagonal * 8.0f);
}

TEST_F(HeroTest, HeroThreeWalksThroughItsSkillWithoutStoppingIt) {
  hero().changeHero(3);
  hero().stopAllActions();
  hero().setState(SKILL);
  hero().lastState = SKILL;
  // A long delay takes the place of the skill's animation; if walk stopped the hero's actions, it
  // would be gone.
  auto* skill = hero().runAction(engine::DelayTime::create(5.0f));
  hero().dir = DOWN;
  hero().moveVec = engine::Vec2(0.0f, -1.0f);
  hero().walk();
  // The facing is taken over even though the skill goes on, and the step is made as usual, from y
  // 270 to 262.
  EXPECT_EQ(hero().lastDir, DOWN);
  EXPECT_EQ(hero().lastState, SKILL);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
  EXPECT_FALSE(skill->isDone());
  EXPECT_EQ(hero().getPosition(), engine::Vec2(480.0f, 262.0f));

  // Any other hero in its skill is switched to walking.
  hero().changeHero(1);
  hero().setState(SKILL);
  hero().lastState = SKILL;
  hero().runAction(engine::DelayTime::create(5.0f));
  hero().dir = RIGHT;
  hero().walk();
  EXPECT_EQ(hero().lastState, SKILL);
  // The count is one whether the delay or the walk is running, so it is the frame checked next
  // that tells them apart.
  EXPECT_EQ(hero().getNumberOfRunningActions(), 1u);
  battle.harness.runFrames(1);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_pao3_1.png"));
}

TEST_F(HeroTest, HeroOneLungesNinetyPointsWithItsBars) {
  hero().moveVec = engine::Vec2(1.0f, 0.0f);
  hero().dir = RIGHT;
  // With attackIndex 2 the hero shows the gongb frames, here those facing right.
  hero().attackIndex = 2;
  hero().attackMove();
  EXPECT_EQ(hero().getScaleX(), 1.0f);
  battle.harness.runFrames(1);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_gongb3_1.png"));
  battle.harness.runSeconds(0.2);
  // The lunge covers 90 points, from 480 to 570, and is over within about 0.2 s, while the
  // animation still runs on to its sixth frame.
  EXPECT_FLOAT_EQ(hero().getPositionX(), 570.0f);
  EXPECT_FLOAT_EQ(bars().getPositionX(), 570.0f);
  EXPECT_FLOAT_EQ(bars().getPositionY(), 395.0f);
  battle.harness.runSeconds(0.5);
  EXPECT_EQ(hero().getNumberOfRunningActions(), 0u);
  EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_gongb3_6.png"));

  // Hero 3 stands its ground.
  hero().changeHero(3);
  hero().moveVec = engine::Vec2(1.0f, 0.0f);
  hero().attackMove();
  battle.harness.runSeconds(0.3);
  // 570 is where hero 1's lunge ended, so hero 3 has not moved at all.
  EXPECT_FLOAT_EQ(hero().getPositionX(), 570.0f);
}

TEST_F(HeroTest, InjuredTurnsToItsAttackerAndIsKnockedBackLater) {
  struct Case {
    bool sound;
    std::vector<std::string> effects;
  };
  // isBgMusic also decides whether the injury sound plays, so the same hit is made once with it
  // off and once with it on.
  for (const Case& c : {Case{false, {}}, Case{true, {"music/sound/hero1_shang.wav"}}}) {
    battle.audio->clear();
    isBgMusic = c.sound;
    // The first pass leaves the hero and its bars knocked 100 points to the right, so each pass
    // puts them back.
    hero().stopAllActions();
    hero().setPosition(1000.0f, 500.0f);
    bars().setPosition(1000.0f, 625.0f);
    // injured reads moveVec as the direction of the attacker: the hero faces along it and is
    // pushed the other way, here to the right.
    hero().moveVec = engine::Vec2(-1.0f, 0.0f);  // the attacker stands to the left
    hero().injured();
    EXPECT_EQ(battle.effectFiles(), c.effects);
    EXPECT_EQ(hero().getState(), INJURED);
    EXPECT_EQ(hero().dir, LEFT);
    EXPECT_EQ(hero().getScaleX(), -1.0f);
    battle.harness.runFrames(1);
    EXPECT_EQ(hero().getSpriteFrame(), cachedFrame("hero1_shang3_1.png"));

    // One frame has run already, so this stops at 0.2 s, the last moment before the push begins.
    battle.harness.runSeconds(0.2 - 1.0 / 60);
    EXPECT_EQ(hero().getPosition(), engine::Vec2(1000.0f, 500.0f));
    battle.harness.runSeconds(0.1);
    // Partway through the push the hero must be between the two ends, which rules out a sudden
    // jump to x 1100.
    EXPECT_GT(hero().getPositionX(), 1000.0f);
    EXPECT_LT(hero().getPositionX(), 1100.0f);
    battle.harness.runSeconds(0.1);
    EXPECT_FLOAT_EQ(hero().getPositionX(), 1100.0f);
    EXPECT_FLOAT_EQ(bars().getPositionX(), 1100.0f);
    EXPECT_FLOAT_EQ(bars().getPositionY(), 625.0f);
  }
}

}  // namespace

// The automatic player's choices on small fields set up by hand.
#include "app/autoplay/battle_intent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "actor_test_support.h"
#include "engine/core/node.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"

namespace {

using actors_test::TestBattle;
using autoplay::BattleIntent;

// Reach for these tests: 150 points, whatever the collision data says.
bool within150(const HelloWorld& world, const GEnemy& enemy) {
  return world.hero->getPosition().distance(enemy.getPosition()) <= 150.0f;
}

struct Placed {
  int kind;
  engine::Vec2 offset;  // from the hero
  STATE state = WALK;
};

struct Case {
  const char* what;
  std::vector<Placed> placed;
  DIR heroDir = UP;
  bool canAttack = true;
  int blood = 1000;
  int mana = 0;
  // Expected: a walk towards this angle (nullopt: let go, or any wander when
  // `wanders`), and the presses.
  std::optional<float> walkDegrees;
  bool wanders = false;
  bool attack = false;
  bool skill = false;
};

class BattleIntentTest : public ::testing::Test {
 protected:
  BattleIntent decide(const Case& c) {
    HelloWorld& world = battle.world();
    const engine::Vec2 hero = world.hero->getPosition();
    for (const Placed& p : c.placed) {
      auto enemy = GEnemy::create(p.kind);
      enemy->stopAllActions();
      enemy->setPosition(hero + p.offset);
      enemy->setState(p.state);
      (p.kind == 16 ? world.npc16Vect : world.enemyVect).pushBack(enemy);
    }
    world.hero->dir = c.heroDir;
    world.canAttack = c.canAttack;
    world.player.currentBlood = c.blood;
    world.player.currentMana = c.mana;
    return autoplay::decideBattle(world, within150, wander, 0.0);
  }

  TestBattle battle{false, 0};
  autoplay::Wander wander{1};
};

TEST_F(BattleIntentTest, ChoosesByWhatIsNearTheHero) {
  const Case cases[] = {
      {"walks towards an enemy out of reach", {{3, {300, 0}}}, UP, true, 1000, 0, 0.0f},
      {"walks towards the nearest of two",
       {{3, {400, 0}}, {4, {0, -250}}},
       UP,
       true,
       1000,
       0,
       -90.0000076f},
      {"passes over a dying enemy",
       {{3, {0, 100}, DEAD}, {3, {-300, 0}}},
       UP,
       true,
       1000,
       0,
       180.0000153f},
      {"turns to an enemy in reach it does not face", {{3, {100, 0}}}, UP, true, 1000, 0, 0.0f},
      {"stands and attacks an enemy in reach it faces",
       {{3, {100, 0}}},
       RIGHT,
       true,
       1000,
       0,
       std::nullopt,
       false,
       true},
      {"waits while the button is not accepted",
       {{3, {100, 0}}},
       RIGHT,
       false,
       1000,
       0,
       std::nullopt},
      {"with 10 blood still attacks",
       {{3, {100, 0}}},
       RIGHT,
       true,
       10,
       0,
       std::nullopt,
       false,
       true},
      {"without blood never presses: it wanders",
       {{3, {100, 0}}},
       RIGHT,
       true,
       0,
       0,
       std::nullopt,
       true},
      {"uses the skill at full mana near an enemy",
       {{3, {200, 0}}},
       UP,
       true,
       1000,
       1000,
       0.0f,
       false,
       false,
       true},
      {"not one short of full mana", {{3, {200, 0}}}, UP, true, 1000, 999, 0.0f},
      {"not with the nearest enemy farther than 250", {{3, {260, 0}}}, UP, true, 1000, 1000, 0.0f},
      {"goes for the kind-16 creature before enemies",
       {{3, {200, 0}}, {16, {0, 400}}},
       UP,
       true,
       1000,
       0,
       90.0000076f},
      {"stands on the kind-16 creature", {{16, {10, 10}}}, UP, true, 1000, 0, std::nullopt},
      {"wanders with nothing in sight",
       {{3, {700, 0}}, {16, {0, -650}}},
       UP,
       true,
       1000,
       1000,
       std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle.world().enemyVect.clear();
    battle.world().npc16Vect.clear();
    const BattleIntent intent = decide(c);
    EXPECT_EQ(intent.pressAttack, c.attack);
    EXPECT_EQ(intent.pressSkill, c.skill);
    if (c.wanders) {
      EXPECT_TRUE(intent.walkDegrees.has_value());
    } else if (c.walkDegrees) {
      ASSERT_TRUE(intent.walkDegrees.has_value());
      EXPECT_NEAR(*intent.walkDegrees, *c.walkDegrees, 1e-4f);
    } else {
      EXPECT_FALSE(intent.walkDegrees.has_value());
    }
  }
}

TEST_F(BattleIntentTest, AnOpenPanelStopsEverything) {
  battle.world().addChild(engine::Node::create(), 2, 135);
  Case c{"a panel", {{3, {100, 0}}}, RIGHT, true, 1000, 1000, std::nullopt};
  EXPECT_EQ(decide(c), BattleIntent{});
}

TEST(Wander, HoldsAHeadingThenChangesItAndTurnsInlandAtTheEdge) {
  autoplay::Wander wander{3};
  const engine::Vec2 inland(1440.0f, 810.0f);
  const float first = wander.degreesAt(0.0, inland);
  EXPECT_GE(first, -180.0f);
  EXPECT_LT(first, 180.0f);
  // Held for at least 1.5 s.
  EXPECT_EQ(wander.degreesAt(1.4, inland), first);
  // A fresh heading by 3.5 s at the latest (the same one again is a 1-in-360 chance).
  EXPECT_NE(wander.degreesAt(3.6, inland), first);
  // From the bottom-left corner, back towards the middle of the field.
  const float inlandFromCorner = wander.degreesAt(3.7, engine::Vec2(100.0f, 100.0f));
  EXPECT_GT(inlandFromCorner, 0.0f);
  EXPECT_LT(inlandFromCorner, 90.0f);
  // Two wanders of one seed agree.
  autoplay::Wander same{3};
  EXPECT_EQ(same.degreesAt(0.0, inland), first);
}

}  // namespace

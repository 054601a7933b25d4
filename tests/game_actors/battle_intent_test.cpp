// The automatic player's choices on small fields set up by hand.
#include "app/autoplay/battle_intent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actor_test_support.h"
#include "engine/core/node.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/file_utils.h"
#include "game/actors/angles.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/attack_rules.h"
#include "game/battle/battle_constants.h"
#include "tests/support/temp_folder.h"

namespace {

using actors_test::TestBattle;
using autoplay::BattleIntent;

// Reach for these tests: 150 points, whatever the collision data says.
bool within150(const HelloWorld& world, const GEnemy& enemy, int) {
  // The bound is inclusive. The unnamed last parameter is the combo step, as in
  // autoplay::attackWouldReach, and is ignored so that the choices can be tested apart from any
  // attack shape.
  return world.hero->getPosition().distance(enemy.getPosition()) <= 150.0f;
}

// One creature to put on the field. An offset from the hero keeps the rows independent of where
// the battle starts him.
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
  std::int64_t coins = 500;
  // Where the hero stands: the middle of the field unless a case says.
  engine::Vec2 heroAt{kFieldWidth / 2, kFieldHeight / 2};
};

class BattleIntentTest : public ::testing::Test {
 protected:
  BattleIntent decide(const Case& c) {
    HelloWorld& world = battle.world();
    world.hero->setPosition(c.heroAt);
    const engine::Vec2 hero = c.heroAt;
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
    world.player.coinsNumber = c.coins;
    return autoplay::decideBattle(world, within150, wander, focus, 0.0, 1);
  }

  TestBattle battle{false, 0};
  autoplay::Wander wander{1};
  autoplay::Focus focus;
};

TEST_F(BattleIntentTest, ChoosesByWhatIsNearTheHero) {
  const Case cases[] = {
      {"walks towards an enemy out of reach", {{3, {300, 0}}}, UP, true, 1000, 0, 0.0f},
      {"walks towards the nearer of two alike",
       {{3, {400, 0}}, {3, {0, -250}}},
       UP,
       true,
       1000,
       0,
       -90.0000076f},
      // Kind 3 starts with 100 blood, kind 4 with more.
      {"walks towards the one with less blood left, though farther",
       {{3, {400, 0}}, {4, {0, -250}}},
       UP,
       true,
       1000,
       0,
       0.0f},
      {"but strikes the nearer one it reaches",
       {{3, {400, 0}}, {4, {100, 0}}},
       RIGHT,
       true,
       1000,
       0,
       std::nullopt,
       false,
       true},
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
      {"without blood and the refill's 100 coins it never presses: it wanders",
       {{3, {100, 0}}},
       RIGHT,
       true,
       0,
       0,
       std::nullopt,
       true,
       false,
       false,
       99},
      {"without blood but with 100 coins it presses: the refill pays",
       {{3, {100, 0}}},
       RIGHT,
       true,
       -30,
       0,
       std::nullopt,
       false,
       true,
       false,
       100},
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
      {"chases the inland enemy, not a nearer one within 250 of an edge",
       {{3, {0, -300}}, {4, {400, 0}}},
       UP,
       true,
       1000,
       0,
       0.0f,
       false,
       false,
       false,
       500,
       {1440, 400}},
      {"still strikes one near an edge that it reaches",
       {{3, {100, 0}}},
       RIGHT,
       true,
       1000,
       0,
       std::nullopt,
       false,
       true,
       false,
       500,
       {1440, 200}},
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

TEST(BattleIntentPanels, WithAPanelOpenItLetsGoAndAnswersOnlyTheShortages) {
  autoplay::Wander wander{1};
  autoplay::Focus focus;
  struct PanelCase {
    const char* what;
    std::vector<int> tags;  // added in this order, the last in front
    std::int64_t coins;
    std::optional<autoplay::PanelTap> tap;
  };
  const PanelCase cases[] = {
      {"refills the blood when 100 coins pay for it", {135}, 100, {{135, "Button_5"}}},
      {"cancels the refill with 99", {135}, 99, {{135, "Button_6"}}},
      {"cancels the coin shortage", {134}, 500, {{134, "Button_5"}}},
      {"answers the panel in front", {135, 134}, 500, {{134, "Button_5"}}},
      {"leaves the pause menu to whoever opened it", {130}, 500, std::nullopt},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestBattle fresh{false, 0};
    HelloWorld& world = fresh.world();
    for (const int tag : c.tags) world.addChild(engine::Node::create(), 2, tag);
    world.player.coinsNumber = c.coins;
    // Full mana and an enemy in reach: without the panel it would press both.
    world.player.currentMana = world.player.maxMana;
    auto enemy = GEnemy::create(3);
    enemy->setPosition(world.hero->getPosition() + engine::Vec2(100.0f, 0.0f));
    world.enemyVect.pushBack(enemy);
    world.hero->dir = RIGHT;
    BattleIntent expected;
    expected.tapPanel = c.tap;
    EXPECT_EQ(autoplay::decideBattle(world, within150, wander, focus, 0.0, 1), expected);
  }
}

// Collision data of a few points: every hero's normal attack at combo step s
// facing right is the strip x 0 … 100 s, |y| ≤ 20 (facing left, mirrored; other
// facings reach nothing near), and every enemy's body is the square |x|, |y| ≤ 10.
std::string rect(float x0, float y0, float x1, float y1) {
  // Writes a rectangle as a JSON array of four points. Coordinates are cut to whole numbers, so a
  // fraction passed in would be lost.
  const auto point = [](float x, float y) {
    return "{\"x\":" + std::to_string(static_cast<int>(x)) +
           ",\"y\":" + std::to_string(static_cast<int>(y)) + "}";
  };
  // The corners run round the outline; in another order the polygon would cross itself.
  return "[" + point(x0, y0) + "," + point(x1, y0) + "," + point(x1, y1) + "," + point(x0, y1) +
         "]";
}

// Builds three identical hero entries, each with five combo steps of eight facings. Facings are
// looked up by position, so the loop index has to equal the DIR value.
std::string heroFile() {
  std::string steps;
  for (int step = 1; step <= 5; ++step) {
    std::string facings;
    for (int dir = 0; dir < 8; ++dir) {
      // Step 1 reaches 100 points and step 5 reaches 500, so a test can tell from the distance
      // alone which step was used.
      const float reach = 100.0f * step;
      // Facings other than left and right still get a polygon, a tiny one 5000 points away, so the
      // data stays complete but hits nothing near the hero.
      const std::string frame = dir == RIGHT  ? rect(0, -20, reach, 20)
                                : dir == LEFT ? rect(-reach, -20, 0, 20)
                                              : rect(5000, 5000, 5001, 5001);
      // The comma goes before each item except the first, because JSON allows none after the last.
      facings += std::string(dir ? "," : "") + "{\"frame\":" + frame + "}";
    }
    steps += std::string(step > 1 ? "," : "") + "{\"attack\":[" + facings + "]}";
  }
  const std::string entry = "{\"attackedArea\":" + rect(-10, -10, 10, 10) + ",\"normalAttack\":[" +
                            steps + "],\"skillAttack\":" + rect(-10, -10, 10, 10) +
                            ",\"bulletPoint\":[]}";
  return "[" + entry + "," + entry + "," + entry + "]";
}

// Sixteen equal entries, one for each kind from 1 to 16, so the kind a test picks does not affect
// the body size.
std::string enemyFile() {
  std::string entries;
  for (int kind = 1; kind <= 16; ++kind)
    entries +=
        std::string(kind > 1 ? "," : "") + "{\"attackedArea\":" + rect(-10, -10, 10, 10) + "}";
  return "[" + entries + "]";
}

// A test battle reading the collision data above; enemies of kind 3 placed
// about the hero.
class HandMadeCollision : public ::testing::Test {
 protected:
  HandMadeCollision() { engine::FileUtils::getInstance().setSearchPaths({files.folder.file("")}); }

  engine::RefPtr<GEnemy> placed(engine::Vec2 offset, engine::Vec2 legEnd,
                                STATE state = WALK) const {
    auto enemy = GEnemy::create(3);
    enemy->stopAllActions();
    enemy->setPosition(at + offset);
    enemy->setState(state);
    enemy->targetPos = at + legEnd;
    return enemy;
  }

  // Written before the battle is made.
  struct Files {
    Files() {
      folder.write("hero/hero_collision.json", heroFile());
      folder.write("npc/npc_collision.json", enemyFile());
    }
    TempFolder folder;
  } files;
  TestBattle battle{false, 0};
  Hero& hero = *battle.world().hero;
  const engine::Vec2 at = hero.getPosition();
};

class AttackReach : public HandMadeCollision {};
class LightBullets : public HandMadeCollision {};

TEST_F(AttackReach, IsTheHitTestOfTheStepGiven) {
  struct ReachCase {
    const char* what;
    int heroKind;
    DIR dir;
    engine::Vec2 moveVec;
    int step;
    engine::Vec2 enemyOffset;
    STATE enemyState;
    bool reaches;
    // Where the enemy's leg ends (from the hero); none: it stands there.
    std::optional<engine::Vec2> legEnd = std::nullopt;
  };
  const ReachCase cases[] = {
      {"ahead, in reach", 1, RIGHT, {1, 0}, 1, {90, 0}, WALK, true},
      {"ahead, just past the strip and the body", 1, RIGHT, {1, 0}, 1, {111, 0}, WALK, false},
      {"behind", 1, RIGHT, {1, 0}, 1, {-50, 0}, WALK, false},
      {"behind, facing it", 1, LEFT, {-1, 0}, 1, {-50, 0}, WALK, true},
      {"recoiling: passed over", 1, RIGHT, {1, 0}, 1, {50, 0}, INJURED, false},
      {"striking: passed over", 1, RIGHT, {1, 0}, 1, {50, 0}, ATTACK, false},
      {"the second step reaches farther", 1, RIGHT, {1, 0}, 2, {150, 0}, WALK, true},
      {"the first does not", 1, RIGHT, {1, 0}, 1, {150, 0}, WALK, false},
      // Its last test is 300 points out, with the strip reaching 100 beyond.
      {"hero 2's bullet flies 300 points", 2, RIGHT, {1, 0}, 1, {405, 0}, WALK, true},
      {"and no farther", 2, RIGHT, {1, 0}, 1, {415, 0}, WALK, false},
      {"only along its flight", 2, RIGHT, {1, 0}, 1, {0, 250}, WALK, false},
      // Kind 3 walks 100 points a second; hero 3 hits 0.8 s after the press.
      {"hero 3: out of reach, standing", 3, RIGHT, {1, 0}, 1, {170, 0}, WALK, false},
      {"hero 3: walking into reach by the hit",
       3,
       RIGHT,
       {1, 0},
       1,
       {170, 0},
       WALK,
       true,
       engine::Vec2(-130, 0)},
      {"hero 3: in reach now, gone by the hit",
       3,
       RIGHT,
       {1, 0},
       1,
       {50, 0},
       WALK,
       false,
       engine::Vec2(50, 300)},
      {"hero 3: at its leg's end it stays",
       3,
       RIGHT,
       {1, 0},
       1,
       {50, 0},
       WALK,
       true,
       engine::Vec2(50, 25)},
      {"hero 3: striking, it stays where it is",
       3,
       RIGHT,
       {1, 0},
       1,
       {50, 0},
       ATTACK,
       false,
       engine::Vec2(50, 300)},
      // Test 5 of the flight: the bullet 300 points out, 0.5 s after the press.
      {"hero 2's bullet meets one walking towards it",
       2,
       RIGHT,
       {1, 0},
       1,
       {440, 0},
       WALK,
       true,
       engine::Vec2(140, 0)},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.what);
    hero.kind = c.heroKind;
    hero.dir = c.dir;
    hero.moveVec = c.moveVec;
    auto enemy = placed(c.enemyOffset, c.legEnd.value_or(c.enemyOffset), c.enemyState);
    EXPECT_EQ(normalAttackWouldReach(hero, *enemy, c.step), c.reaches);
  }
}

// A press the player makes must hit even a little late, and not at an
// enemy that turns (at random) before the hit.
TEST_F(AttackReach, SurelyLeavesRoomForALateHitAndATurn) {
  hero.dir = RIGHT;
  hero.moveVec = {1, 0};

  struct SureCase {
    const char* what;
    int heroKind;
    engine::Vec2 enemyOffset;
    engine::Vec2 legEnd;  // from the hero
    bool wouldReach;
    bool surely;
  };
  // Kind 3 walks 100 points a second; the strip and the body reach 110
  // points; hero 3 hits after 0.8 s, and 0.3 s of slack are asked of it.
  const SureCase cases[] = {
      {"hero 3: walking deep into reach", 3, {170, 0}, {-130, 0}, true, true},
      // At 0.8 s 100 points out, 0.3 s later 130.
      {"hero 3: in reach only if the hit is on time", 3, {20, 0}, {320, 0}, true, false},
      {"hero 3: its leg ends before the hit, and it turns", 3, {50, 0}, {50, 25}, true, false},
      {"hero 3: standing in reach", 3, {50, 0}, {50, 0}, true, false},
      // The bullet's tests run to 0.5 s: the leg must outlast 0.8 s.
      {"hero 2: one walking along the bullet's way", 2, {200, 0}, {-100, 0}, true, true},
      {"hero 2: one turning just before the bullet gets there", 2, {200, 0}, {170, 0}, true, false},
  };
  for (const SureCase& c : cases) {
    SCOPED_TRACE(c.what);
    hero.kind = c.heroKind;
    auto enemy = placed(c.enemyOffset, c.legEnd);
    EXPECT_EQ(normalAttackWouldReach(hero, *enemy, 1), c.wouldReach);
    EXPECT_EQ(normalAttackSurelyReaches(hero, *enemy, 1, 0.3f), c.surely);
  }
}

// Hero 2's bullet flies 600 points a second and is tested in the rhythm of
// the tests already running (first after firstTestSeconds, then every 0.1
// s) until its flight ends at 0.5 s; a hit knocks along the hero's facing
// when it lands, which after turnAfterSeconds is the turned one.
TEST_F(AttackReach, HeroTwosBulletSurelyHitsInTheTestsRhythm) {
  hero.kind = 2;
  const engine::Vec2 right(1, 0);
  // 18 degrees: still facing right; up: the strip reaches nothing near.
  const engine::Vec2 rightAndUp(0.9510565f, 0.309017f);
  const engine::Vec2 up(0, 1);

  struct BulletCase {
    const char* what;
    engine::Vec2 enemyOffset;
    STATE state;
    engine::Vec2 legEnd;     // walking: where its leg ends, from the hero
    float recoilSeconds;     // recoiling (knocked along +x): for how long so far
    float firstTestSeconds;  // of the bullet's flight
    float turnAfterSeconds;
    engine::Vec2 turnedAim;
    DIR turnedDir;
    float hitsAfter;  // < 0: no sure hit
    engine::Vec2 knockVec{};
  };
  // The strip and the body meet with the enemy 10 behind to 110 ahead of
  // the bullet and within 30 across. Kind 3 walks 100 points a second
  // before it is hit, 150 after.
  const BulletCase cases[] = {
      // At 0.1 s 60 points out, the enemy 210: 150 ahead; at 0.2 s 120, 220.
      {"no tests running: the first comes 0.1 s after the press",
       {200, 0},
       WALK,
       {1000, 0},
       -1,
       0.1f,
       1.0f,
       right,
       RIGHT,
       0.2f,
       right},
      // At 0.15 s 90 points out, the enemy 215; at 0.25 s 150, 225.
      {"in a rhythm, the tests come when it says",
       {200, 0},
       WALK,
       {1000, 0},
       -1,
       0.05f,
       1.0f,
       right,
       RIGHT,
       0.25f,
       right},
      // Walking towards the hero: at 0.35 s 210 out, the enemy 365; at 0.45 s
      // 270 and 355.
      {"a late hit knocks along the turned facing",
       {400, 0},
       WALK,
       {-1000, 0},
       -1,
       0.05f,
       0.43f,
       rightAndUp,
       RIGHT,
       0.45f,
       rightAndUp},
      {"unless that facing's hit reaches nothing there",
       {400, 0},
       WALK,
       {-1000, 0},
       -1,
       0.05f,
       0.43f,
       up,
       UP,
       -1.0f},
      {"not turned, along its own way",
       {400, 0},
       WALK,
       {-1000, 0},
       -1,
       0.05f,
       1.0f,
       up,
       UP,
       0.45f,
       right},
      // Tests at 0 to 0.4 s: at 0.4 s 240 out, the enemy 360; at 0.5 s the
      // bullet is gone.
      {"no test on the frame its flight ends",
       {400, 0},
       WALK,
       {-1000, 0},
       -1,
       0.0f,
       1.0f,
       right,
       RIGHT,
       -1.0f},
      // Knocked from 150 to 250 by 0.3 s, the bullet then 180 out.
      {"recoiling: only the tests after its end",
       {150, 0},
       INJURED,
       {0, 0},
       0.1f,
       0.1f,
       1.0f,
       right,
       RIGHT,
       0.3f,
       right},
      {"recoiling since who knows when",
       {150, 0},
       INJURED,
       {0, 0},
       -1.0f,
       0.1f,
       1.0f,
       right,
       RIGHT,
       -1.0f},
      // Walking on at 150 points a second from its recoil's end, turned 20 to
      // 49 degrees: at 0.3 s 15 to 34 points off the bullet's line.
      {"recoiling: a hit its random turn may dodge",
       {230, 0},
       INJURED,
       {0, 0},
       0.4f,
       0.1f,
       1.0f,
       right,
       RIGHT,
       -1.0f},
  };
  for (const BulletCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto enemy = placed(c.enemyOffset, c.legEnd, c.state);
    // A hit from the hero facing right knocks the enemy along +x.
    enemy->moveVec = c.state == INJURED ? engine::Vec2(-1, 0) : engine::Vec2(1, 0);
    BulletShot shot;
    shot.from = at;
    shot.aim = right;
    shot.aimDir = RIGHT;
    shot.firstTestSeconds = c.firstTestSeconds;
    shot.turnAfterSeconds = c.turnAfterSeconds;
    shot.turnedAim = c.turnedAim;
    shot.turnedDir = c.turnedDir;
    const std::optional<BulletHit> hit = bulletSurelyHits(shot, *enemy, 0.0f, c.recoilSeconds);
    ASSERT_EQ(hit.has_value(), c.hitsAfter >= 0.0f);
    if (!hit) continue;
    EXPECT_NEAR(hit->seconds, c.hitsAfter, 1e-4f);
    EXPECT_EQ(hit->knockVec, c.knockVec);
  }
}

TEST_F(LightBullets, HitEachAtItsPointAtItsTime) {
  // Bullet i hits 1.3 + 0.3 i s after the skill starts.
  const std::pair<int, float> times[] = {{0, 1.3f}, {1, 1.6f}, {4, 2.5f}};
  for (const auto& [index, seconds] : times)
    EXPECT_NEAR(lightBulletHitSeconds(index), seconds, 1e-5f);

  hero.kind = 2;
  // The skill area and the bodies are squares of 20: a hit needs the enemy
  // within 20 points of the landing point on both axes.
  const std::vector<engine::Vec2> points = {{0, 0}, {100, 0}};
  struct VolleyCase {
    const char* what;
    engine::Vec2 offset;
    engine::Vec2 legEnd;
    STATE state;
    int hits;
  };
  const VolleyCase cases[] = {
      {"standing on the first point", {0, 0}, {0, 0}, WALK, 1},
      // At 100 points a second: on the second point at 1.6 s, not at 1.3 s.
      {"walking onto the second point as its bullet hits", {100, -160}, {100, 140}, WALK, 1},
      {"walking past the first before its bullet hits", {0, -60}, {0, 240}, WALK, 0},
      {"recoiling: passed over", {0, 0}, {0, 0}, INJURED, 0},
  };
  for (const VolleyCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto enemy = placed(c.offset, c.legEnd, c.state);
    EXPECT_EQ(lightBulletsWouldHit(hero, {enemy.get()}, points), c.hits);
  }
  auto first = placed({0, 0}, {0, 0});
  auto second = placed({100, 0}, {100, 0});
  EXPECT_EQ(lightBulletsWouldHit(hero, {first.get(), second.get()}, points), 2);
}

// Heroes 2 and 3 on the real collision data.
class FocusedFightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setSearchPaths({ACTORS_ASSET_DIR});
    world().enemyVect.clear();
    world().npc16Vect.clear();
    world().hero->setPosition(at);
    world().player.currentBlood = 1000;
    world().player.currentMana = 0;
    world().player.coinsNumber = 500;
  }
  HelloWorld& world() { return battle.world(); }
  GEnemy& place(int kind, engine::Vec2 offset, engine::Vec2 legEnd) {
    auto enemy = GEnemy::create(kind);
    enemy->stopAllActions();
    enemy->setPosition(at + offset);
    enemy->setState(WALK);
    enemy->targetPos = at + legEnd;
    world().enemyVect.pushBack(enemy);
    return *enemy;
  }
  BattleIntent decide() {
    return autoplay::decideBattle(world(), autoplay::attackWouldReach, wander, focus, 0.0, 1);
  }

  TestBattle battle{false, 0};
  autoplay::Wander wander{1};
  autoplay::Focus focus;
  const engine::Vec2 at{kFieldWidth / 2, kFieldHeight / 2};
};

TEST_F(FocusedFightTest, KeepsToItsTargetUntilItIsDown) {
  world().hero->kind = 2;
  world().hero->attack = 100;
  // Standing still, far off to the right: the one to go for.
  GEnemy& first = place(5, {400, 0}, {400, 0});
  ASSERT_TRUE(decide().walkDegrees.has_value());
  EXPECT_EQ(focus.target, &first);
  // A fresh enemy of the same kind comes nearer, on the other side: hits
  // spread over the two would down neither, so the hero keeps to the first.
  place(5, {-250, 0}, {-250, 0});
  const BattleIntent intent = decide();
  EXPECT_EQ(focus.target, &first);
  ASSERT_TRUE(intent.walkDegrees.has_value());
  EXPECT_NEAR(*intent.walkDegrees, 0.0f, 1.0f);
  // Once the first is down it leaves the list; the other is next.
  world().enemyVect.erase(&first);
  decide();
  ASSERT_NE(focus.target, nullptr);
  EXPECT_EQ(focus.target->getPosition(), at + engine::Vec2(-250, 0));
}

TEST_F(FocusedFightTest, HeroTwoGoesForTheTargetItCanFireLevelAtSoonest) {
  world().hero->kind = 2;
  world().hero->attack = 100;
  // Alike but for where they stand: one level with the hero 250 points off,
  // where it fires from; one nearer, but 200 points above (450 points of
  // walking to a spot level with it).
  GEnemy& level = place(5, {250, 0}, {250, 0});
  place(5, {0, 200}, {0, 200});
  decide();
  EXPECT_EQ(focus.target, &level);
}

// A kind-5 body reaches 34 points across and a level hit of hero 2 100 wide:
// they meet with the enemy 74 behind to 94 ahead of the bullet.
TEST_F(FocusedFightTest, HeroTwoKnocksItsTargetAcrossWithALateHit) {
  Hero& hero = *world().hero;
  hero.kind = 2;
  hero.attack = 100;
  hero.dir = RIGHT;
  hero.moveVec = {1, 0};
  // Walking slowly up, its leg long: level with the hero, 335 points off.
  place(5, {335, 0}, {335, 300});
  // No bullet flies: no test of a first bullet (0.1 to 0.4 s after the
  // press, 60 to 240 points out) meets it. The hero walks level towards the
  // spot 120 points beyond the reach (209 points off it).
  BattleIntent intent = decide();
  EXPECT_FALSE(intent.pressAttack);
  ASSERT_TRUE(intent.walkDegrees.has_value());
  EXPECT_EQ(*intent.walkDegrees, 0.0f);

  // A bullet in flight, whose tests come 3 frames after the press (2 frames
  // after the next look), then every 6: the test 27 frames after the press,
  // 270 points out, lands first, after the attack (24 frames) and the tick
  // that turns the hero (2 more).
  auto bullet = engine::Sprite::create();
  hero.normalBulletVect.pushBack(bullet);
  focus.bulletTestsFromFrame = focus.frames + 1 + 2 + 3 - 6;
  intent = decide();
  EXPECT_TRUE(intent.pressAttack);
  // Let go until the press, so that no tick turns the bullet's way.
  EXPECT_FALSE(intent.walkDegrees.has_value());
  // Then the joystick holds the knock-back's way: across the bullet's,
  // which would knock the target out of the next bullet's reach.
  world().canAttack = false;
  intent = decide();
  ASSERT_TRUE(intent.walkDegrees.has_value());
  const engine::Vec2 push = unitVectorForDegrees(*intent.walkDegrees);
  EXPECT_GT(std::abs(push.y), std::abs(push.x));
}

TEST_F(FocusedFightTest, HeroThreeSpinsInACrowdAndWalksIntoIt) {
  Hero& hero = *world().hero;
  hero.kind = 3;
  hero.attack = 300;
  hero.skillAttack = 1000;
  world().player.currentMana = world().player.maxMana;
  // Two enemies near are no crowd; a third is.
  place(5, {300, 0}, {300, 0});
  place(5, {300, 80}, {300, 80});
  EXPECT_FALSE(decide().pressSkill);
  place(5, {300, -80}, {300, -80});
  EXPECT_TRUE(decide().pressSkill);
  // Spinning, it heads for the three on its right rather than the one
  // alone on its left, though that one is nearer.
  place(5, {-200, 0}, {-200, 0});
  hero.setState(SKILL);
  const BattleIntent spinning = decide();
  EXPECT_FALSE(spinning.pressSkill);
  ASSERT_TRUE(spinning.walkDegrees.has_value());
  EXPECT_LT(std::abs(*spinning.walkDegrees), 30.0f);
}

// The calls build on each other: a Wander remembers its heading and when to change it, so the
// times must rise and the order of the checks matters.
TEST(Wander, HoldsAHeadingThenChangesItAndTurnsInlandAtTheEdge) {
  autoplay::Wander wander{3};
  // The middle of the 2880 × 1620 field, far from every edge, so that only time can change the
  // heading.
  const engine::Vec2 inland(1440.0f, 810.0f);
  const float first = wander.degreesAt(0.0, inland);
  // The range is half-open: -180 is allowed and 180 is not, which gives each direction a single
  // value.
  EXPECT_GE(first, -180.0f);
  EXPECT_LT(first, 180.0f);
  // Held for at least 1.5 s.
  EXPECT_EQ(wander.degreesAt(1.4, inland), first);
  // A fresh heading by 3.5 s at the latest (the same one again is a 1-in-360 chance).
  EXPECT_NE(wander.degreesAt(3.6, inland), first);
  // From the bottom-left corner, back towards the middle of the field.
  const float inlandFromCorner = wander.degreesAt(3.7, engine::Vec2(100.0f, 100.0f));
  // The middle lies up and to the right, at about 28 degrees, and any heading in that quadrant
  // passes. Only 0.1 s has gone by since the last call, so it is the edge and not the time that
  // forces the turn.
  EXPECT_GT(inlandFromCorner, 0.0f);
  EXPECT_LT(inlandFromCorner, 90.0f);
  // Two wanders of one seed agree.
  autoplay::Wander same{3};
  // The new object is asked for its first heading, because the other one has already moved on to
  // later ones.
  EXPECT_EQ(same.degreesAt(0.0, inland), first);
}

}  // namespace

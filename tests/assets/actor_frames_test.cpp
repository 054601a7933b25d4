#include "tools/assetgen/actor_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/figures.h"
#include "tools/assetgen/frame_packer.h"
#include "tools/assetgen/held_animation.h"
#include "tools/assetgen/output_files.h"

namespace assetgen {
namespace {

struct HoldCase {
  int frames;
  std::vector<double> shares;
  std::vector<int> expected;
};

// The name a case goes by in the test list: stable from build to build.
std::string caseName(const HoldCase& c) {
  std::string name = std::to_string(c.frames) + "_frames";
  for (const double share : c.shares) name += "_" + std::to_string(static_cast<int>(share * 100));
  return name;
}

void PrintTo(const HoldCase& c, std::ostream* out) {
  *out << caseName(c);
}

class HoldPatternTest : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldPatternTest, SpreadsTheFramesOverTheSegmentsInOrder) {
  const HoldCase& c = GetParam();
  std::vector<int> pattern;
  switch (c.shares.size()) {
    case 3:
      pattern = holdPattern(c.frames, {c.shares[0], c.shares[1], c.shares[2]});
      break;
    default:
      pattern = holdPattern(c.frames, {c.shares[0], c.shares[1], c.shares[2], c.shares[3]});
  }
  EXPECT_EQ(pattern, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoldPatternTest,
    testing::Values(HoldCase{5, {0.3, 0.35, 0.35}, {0, 1, 1, 2, 2}},
                    HoldCase{6, {0.3, 0.35, 0.35}, {0, 0, 1, 1, 2, 2}},
                    HoldCase{7, {0.3, 0.35, 0.35}, {0, 0, 1, 1, 1, 2, 2}},
                    HoldCase{15, {0.4, 0.27, 0.33}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
                    HoldCase{4, {1, 1, 1.5, 1.5}, {0, 1, 2, 3}},
                    HoldCase{7, {1, 1, 1.5, 1.5}, {0, 1, 1, 2, 2, 3, 3}},
                    // Fewer frames than segments: each frame shows where its middle falls.
                    HoldCase{2, {1, 1, 1, 1}, {1, 3}}),
    [](const testing::TestParamInfo<HoldCase>& param) { return caseName(param.param); });

FigureSpec biped(const std::string& name, const std::string& type) {
  FigureSpec f;
  f.name = name;
  f.type = type;
  f.kind = 1;
  f.style = "biped";
  f.height = 172;
  f.width = 66;
  f.weapon = "sword";
  f.colors.glow = parseColor("#a8e8ff");
  f.colors.top = parseColor("#2f6fd6");
  f.attacks = {{"slash", 0, 135, 90, 140},
               {"sweep", 0, 140, 110, 170},
               {"rising", 0, 135, 90, 130},
               {"thrust", 0, 170, 70, 90},
               {"slam", 0, 160, 110, 180}};
  f.skill = {"spin", 0, 250, 0, 380};
  return f;
}

bool samePicture(const TrimmedFrame& a, const TrimmedFrame& b) {
  return a.trimX == b.trimX && a.trimY == b.trimY && a.pixels.width == b.pixels.width &&
         a.pixels.height == b.pixels.height && a.pixels.pixels == b.pixels.pixels;
}

std::size_t distinctPictures(const std::vector<TrimmedFrame>& frames) {
  std::set<std::vector<std::uint8_t>> seen;
  for (const auto& f : frames) seen.insert(f.pixels.pixels);
  return seen.size();
}

TEST(ActorFrames, EveryFrameIsNamedInOrderAndKeepsTheActorsCanvas) {
  const FigureSpec hero = biped("hero1", "hero");
  const ActorCanvas canvas = actorCanvas(hero);
  struct Anim {
    std::string action;
    int variant, count;
    std::string firstName;
  };
  for (const Anim& a :
       {Anim{"zhan", 2, 10, "hero1_zhan2_1.png"}, Anim{"pao", 3, 10, "hero1_pao3_1.png"},
        Anim{"shang", 4, 6, "hero1_shang4_1.png"}, Anim{"gongc", 5, 15, "hero1_gongc5_1.png"},
        Anim{"ji1", 0, 17, "hero1_ji1_1.png"}}) {
    const auto frames = renderActorAnimation(hero, a.action, a.variant, a.count);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(a.count)) << a.action;
    EXPECT_EQ(frames.front().name, a.firstName);
    EXPECT_EQ(frames.back().name,
              a.firstName.substr(0, a.firstName.size() - 5) + std::to_string(a.count) + ".png");
    for (const auto& f : frames) {
      // The game places and times every frame by its untrimmed size.
      EXPECT_EQ(f.sourceWidth, canvas.width) << f.name;
      EXPECT_EQ(f.sourceHeight, canvas.height) << f.name;
    }
  }
}

TEST(ActorFrames, AHitEndsOnThePictureTheActorGoesBackTo) {
  // A hero stands again, an enemy walks on: the hit's last frames are that animation's
  // first, so they share its rectangle.
  const FigureSpec hero = biped("hero1", "hero");
  const auto heroHit = renderActorAnimation(hero, "shang", 3, 6);
  const auto stand = renderActorAnimation(hero, "zhan", 3, 10);
  EXPECT_TRUE(samePicture(heroHit.back(), stand.front()));
  EXPECT_FALSE(samePicture(heroHit.front(), stand.front())) << "the blow itself shows";

  const FigureSpec enemy = biped("npc1", "npc");
  const auto enemyHit = renderActorAnimation(enemy, "shang", 3, 6);
  const auto walk = renderActorAnimation(enemy, "pao", 3, 8);
  EXPECT_TRUE(samePicture(enemyHit.back(), walk.front()));
  EXPECT_EQ(distinctPictures(enemyHit), 2u);
}

TEST(ActorFrames, DyingStartsWithTheBlowThenFallsTheSameWayInEveryFacing) {
  const FigureSpec enemy = biped("npc1", "npc");
  std::vector<std::vector<TrimmedFrame>> facings;
  for (int v = 1; v <= 5; ++v) facings.push_back(renderActorAnimation(enemy, "die", v, 8));
  for (int v = 1; v <= 5; ++v) {
    const auto hit = renderActorAnimation(enemy, "shang", v, 6);
    EXPECT_TRUE(samePicture(facings[v - 1].front(), hit.front())) << "facing " << v;
  }
  for (std::size_t i = 1; i < 8; ++i) {
    for (int v = 2; v <= 5; ++v) {
      EXPECT_TRUE(samePicture(facings[v - 1][i], facings[0][i])) << "frame " << i + 1;
    }
  }
  // The body fades out: the last frame shows less than the first fall.
  auto opacity = [](const TrimmedFrame& f) {
    double sum = 0;
    for (std::size_t i = 3; i < f.pixels.pixels.size(); i += 4) sum += f.pixels.pixels[i];
    return sum;
  };
  EXPECT_LT(opacity(facings[0].back()), opacity(facings[0][1]) * 0.5);
}

TEST(ActorFrames, TheStepsOfAFacingShareTheirWindUpAndGuard) {
  FigureSpec hero = biped("hero3", "hero");
  hero.strikeSeconds = 0.8;
  std::set<std::vector<std::uint8_t>> pictures;
  std::vector<std::vector<TrimmedFrame>> steps;
  for (char letter = 'a'; letter <= 'e'; ++letter) {
    steps.push_back(renderActorAnimation(hero, std::string("gong") + letter, 2, 15));
    ASSERT_EQ(steps.back().size(), 15u);
    EXPECT_EQ(distinctPictures(steps.back()), 3u) << letter;
    for (const auto& f : steps.back()) pictures.insert(f.pixels.pixels);
  }
  for (const auto& step : steps) {
    EXPECT_TRUE(samePicture(step.front(), steps[0].front())) << "wind-up";
    EXPECT_TRUE(samePicture(step.back(), steps[0].back())) << "guard";
  }
  // One wind-up, five strikes and one guard.
  EXPECT_EQ(pictures.size(), 7u);
}

TEST(ActorFrames, TheStrikeShowsFromTheFrameBeforeTheHitTestToTheFrameAfter) {
  struct Case {
    double strikeSeconds;
    int frames;
    std::vector<int> pattern;  ///< 0 wind-up, 1 strike, 2 guard
  };
  // Frames last 0.1 s: a test at 0.8 s falls on the ninth frame, one at once on the first.
  for (const Case& c : {Case{0.8, 15, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2}},
                        Case{0.0, 6, {1, 1, 2, 2, 2, 2}}, Case{0.0, 5, {1, 1, 2, 2, 2}}}) {
    FigureSpec hero = biped("hero1", "hero");
    hero.strikeSeconds = c.strikeSeconds;
    const auto frames = renderActorAnimation(hero, "gonga", 3, c.frames);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.frames));
    const auto strike = std::find(c.pattern.begin(), c.pattern.end(), 1) - c.pattern.begin();
    const std::size_t guard = c.pattern.size() - 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const int expected = c.pattern[i];
      SCOPED_TRACE(frames[i].name + " of a hit at " + std::to_string(c.strikeSeconds) + " s");
      EXPECT_EQ(samePicture(frames[i], frames[static_cast<std::size_t>(strike)]), expected == 1);
      EXPECT_EQ(samePicture(frames[i], frames[guard]), expected == 2);
      if (expected == 0) {
        EXPECT_TRUE(samePicture(frames[i], frames[0]));
      }
    }
  }
}

TEST(ActorFrames, AStrikeReachesAsFarAsItsAttackAndNoFurther) {
  // Facing right, the strike's trail ends at the reach of its polygon in front of the
  // actor's position, the canvas centre.
  const FigureSpec hero = biped("hero1", "hero");
  const ActorCanvas canvas = actorCanvas(hero);
  for (int step = 1; step <= 5; ++step) {
    const char letter = static_cast<char>('a' + step - 1);
    const auto frames = renderActorAnimation(hero, std::string("gong") + letter, 3, 6);
    // The hit is tested at once: the first frame shows the strike.
    const TrimmedFrame& strike = frames[0];
    const double right = strike.trimX + strike.pixels.width - canvas.width / 2.0;
    const ReachSpec& reach = hero.attacks[static_cast<std::size_t>(step - 1)];
    EXPECT_GE(right, reach.reach * 0.9) << letter;
    EXPECT_LE(right, reach.reach + reach.farWidth * 0.4) << letter;
  }
}

// An enemy's blood bar is centred bodyHeight / 2 above its position (the
// sprite's centre) and is 13 points high; the game draws actors 4/3 taller
// than their pictures. Every picture of a walk or a recoil must stay below
// the bar's lower edge, the tall and capped kinds included.
TEST(ActorFrames, EveryDrawnEnemyStaysUnderItsBloodBar) {
  std::string text;
  ASSERT_TRUE(readTextFile(std::string(GAME_SOURCE_ASSET_DIR) + "/art/figures.json", text));
  std::vector<FigureSpec> figures;
  ASSERT_TRUE(readFigures(text, "figures.json", figures));
  // Body heights of the enemy kinds that have pictures of their own.
  const std::pair<int, double> bodyHeights[] = {{1, 225}, {3, 250}, {4, 160},  {5, 230},
                                                {7, 260}, {9, 320}, {10, 220}, {16, 250}};
  for (const auto& [kind, bodyHeight] : bodyHeights) {
    const FigureSpec* figure = findFigure(figures, "npc" + std::to_string(kind));
    ASSERT_TRUE(figure && figure->drawn) << "npc" << kind;
    const double barLowerEdge = bodyHeight / 2 - 6.5;
    for (const char* action : {"pao", "shang"}) {
      for (const int variant : {1, 3, 5}) {
        for (const TrimmedFrame& frame : renderActorAnimation(*figure, action, variant, 4)) {
          const double top = (frame.sourceHeight / 2.0 - frame.trimY) * 4.0 / 3.0;
          EXPECT_LE(top, barLowerEdge) << frame.name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace assetgen

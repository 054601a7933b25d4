/*
 * Checks which part of a bar-shaped timer is visible and that the drawn quad matches it. Each test
 * builds a fresh 20 × 10 bar, sets midpoint, change rate and percentage, then compares the visible
 * rectangle or the vertices of the draw list. The last test alternates changes and draws, because
 * the visible part is kept from one draw to the next.
 */
#include "engine/ui/progress_timer.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

class ProgressTimerTest : public GraphicsTest {
 protected:
  RefPtr<ProgressTimer> bar() {
    RefPtr<ProgressTimer> timer = ProgressTimer::create(
        Sprite::createWithTexture(Texture2D::create(solidImage(20, 10, {255, 0, 0, 255}))));
    timer->setType(ProgressTimer::Type::BAR);
    return timer;
  }
};

TEST_F(ProgressTimerTest, ShowsThePartThatGrowsFromTheMidpoint) {
  // An axis with rate 0 stays full; on one with rate 1 the shown length is the percentage of the
  // size, and it starts at midpoint × (size − shown). For 25 % from the right, 5 of 20 is shown,
  // starting at 1 × (20 − 5) = 15; from the centre at 50 %, at 0.5 × (20 − 10) = 5.
  const struct {
    Vec2 midpoint, rate;
    float percentage;
    Rect visible;
  } cases[] = {
      {{0, 1}, {1, 0}, 50, Rect(0, 0, 10, 10)},        // the game's bars: from the left edge
      {{0, 1}, {1, 0}, 33, Rect(0, 0, 6.6f, 10)},      //
      {{1, 0}, {1, 0}, 25, Rect(15, 0, 5, 10)},        // from the right edge
      {{0.5f, 0.5f}, {1, 0}, 50, Rect(5, 0, 10, 10)},  // from the centre outwards
      {{0, 0}, {0, 1}, 40, Rect(0, 0, 20, 4)},         // upwards
      {{0, 1}, {1, 0}, 150, Rect(0, 0, 20, 10)},       // clamped to full
      {{0, 1}, {1, 0}, -20, Rect(0, 0, 0, 10)},        // clamped to empty
  };
  for (const auto& c : cases) {
    RefPtr<ProgressTimer> timer = bar();
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    // The getter returns even 150 or −20 unchanged; clamping shows only in the visible rectangle.
    EXPECT_EQ(timer->getPercentage(), c.percentage) << "stored as given";
    const Rect r = timer->getVisibleRect();
    // Edges are compared with a tolerance because parts such as 6.6 have no exact float value.
    EXPECT_NEAR(r.getMinX(), c.visible.getMinX(), 1e-4) << c.percentage;
    EXPECT_NEAR(r.getMaxX(), c.visible.getMaxX(), 1e-4) << c.percentage;
    EXPECT_NEAR(r.getMinY(), c.visible.getMinY(), 1e-4) << c.percentage;
    EXPECT_NEAR(r.getMaxY(), c.visible.getMaxY(), 1e-4) << c.percentage;
  }
}

TEST_F(ProgressTimerTest, DrawsTheVisiblePartOfTheFrame) {
  RefPtr<ProgressTimer> timer = bar();
  EXPECT_EQ(timer->getContentSize(), Size(20, 10));
  EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  timer->setMidpoint(Vec2(0, 1));
  timer->setBarChangeRate(Vec2(1, 0));
  // With the anchor in the centre, (10, 5) puts the lower-left corner at the origin, so vertex
  // coordinates equal those inside the bar.
  timer->setPosition(10, 5);
  timer->setPercentage(50);
  DrawList list = drawListOf(*timer);
  ASSERT_EQ(list.triangleCount(), 2u);
  // One quad of six vertices: 0 is on the left edge, 1 on the right, 5 on the top.
  const auto& v = list.commands()[0].vertices;
  EXPECT_FLOAT_EQ(v[0].x, 0);
  EXPECT_FLOAT_EQ(v[1].x, 10);
  EXPECT_FLOAT_EQ(v[1].u, 0.5f) << "the left half of the picture, not a squeezed whole";
  EXPECT_FLOAT_EQ(v[5].y, 10);

  for (float empty : {0.0f, -5.0f}) {
    // An empty bar must add no triangles at all, not a quad of zero width.
    timer->setPercentage(empty);
    EXPECT_TRUE(drawListOf(*timer).empty()) << empty;
  }
  timer->setPercentage(400);
  list = drawListOf(*timer);
  ASSERT_EQ(list.triangleCount(), 2u);
  EXPECT_FLOAT_EQ(list.commands()[0].vertices[1].u, 1.0f) << "clamped for drawing";
}

// The visible part is kept between draws: each change after a draw must show
// in the next one.
TEST_F(ProgressTimerTest, AChangeAfterADrawShowsInTheNextDraw) {
  RefPtr<ProgressTimer> timer = bar();
  timer->setAnchorPoint(Vec2::ZERO);
  timer->setMidpoint(Vec2(0, 1));
  timer->setBarChangeRate(Vec2(1, 0));
  timer->setPercentage(50);
  // This draw makes the timer keep the left half, so a later change that failed to renew it would
  // show the old rectangle.
  drawListOf(*timer);
  EXPECT_EQ(timer->getVisibleRect(), Rect(0, 0, 10, 10));
  // The steps build on each other, so their order matters: the second keeps the midpoint (1, 0)
  // and 50 %, giving 5 of 10 in height, and the last shows 20 % of 10 = 2.
  const struct {
    const char* change;
    std::function<void()> apply;
    Rect visible;
  } steps[] = {
      {"midpoint", [&] { timer->setMidpoint(Vec2(1, 0)); }, Rect(10, 0, 10, 10)},
      {"change rate", [&] { timer->setBarChangeRate(Vec2(0, 1)); }, Rect(0, 0, 20, 5)},
      {"content size", [&] { timer->setContentSize(Size(40, 10)); }, Rect(0, 0, 40, 5)},
      {"percentage", [&] { timer->setPercentage(20); }, Rect(0, 0, 40, 2)},
  };
  for (const auto& step : steps) {
    step.apply();
    // Drawn before getVisibleRect is asked, so the draw itself has to notice the change.
    const DrawList list = drawListOf(*timer);
    EXPECT_EQ(timer->getVisibleRect(), step.visible) << step.change;
    ASSERT_EQ(list.triangleCount(), 2u) << step.change;
    // Anchored at its lower-left corner at the origin, its frame is the world's.
    const DrawVertex& topRight = list.commands()[0].vertices[5];
    EXPECT_FLOAT_EQ(topRight.x, step.visible.getMaxX()) << step.change;
    EXPECT_FLOAT_EQ(topRight.y, step.visible.getMaxY()) << step.change;
  }
}

}  // namespace
}  // namespace engine::graphics_test

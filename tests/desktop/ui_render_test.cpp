// The engine's bars and labels as the player sees them, drawn through the
// offscreen renderer.
#include <gtest/gtest.h>

#include <string>

#include "app/sdl/offscreen_renderer.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/label_atlas.h"
#include "engine/ui/progress_timer.h"
#include "tests/desktop/render_test_support.h"

namespace {

using desktop_test::colourNear;
using desktop_test::kBlack;
using desktop_test::kBlue;
using desktop_test::kGreen;
using desktop_test::kRed;
using desktop_test::pixelAt;

engine::Image draw(engine::Scene& scene) {
  auto renderer = desktop::OffscreenRenderer::create();
  EXPECT_NE(renderer, nullptr);
  if (!renderer) return {};
  renderer->render(scene);
  auto pixels = renderer->readPixels();
  EXPECT_TRUE(pixels.ok()) << pixels.error();
  return pixels.ok() ? std::move(pixels).value() : engine::Image{};
}

// The design point (x, y) of a 960 × 540 output, y up.
engine::Color4B designPixel(const engine::Image& image, int x, int y) {
  return pixelAt(image, x, 540 - y);
}

// A blood bar as the battle scene makes it: filling from the left edge
// (midpoint (0, 1), change rate (1, 0)), 200 × 40 points, centred at (480, 270).
TEST(UiRenderTest, ABarFillsFromItsLeftEdgeAndClampsItsPercentage) {
  struct Case {
    float percentage;
    bool leftQuarterShown;
    bool rightQuarterShown;
  };
  for (const Case& c :
       {Case{50.0f, true, false}, Case{100.0f, true, true}, Case{150.0f, true, true},
        Case{0.0f, false, false}, Case{-20.0f, false, false}}) {
    SCOPED_TRACE(c.percentage);
    auto scene = engine::Scene::create();
    auto bar = engine::ProgressTimer::create(
        engine::Sprite::createWithTexture(desktop_test::solidTexture(100, 20, kGreen)));
    ASSERT_NE(bar, nullptr);
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint({0.0f, 1.0f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(c.percentage);
    bar->setPosition(480, 270);
    bar->setScale(2.0f);
    scene->addChild(bar);
    const engine::Image image = draw(*scene);

    EXPECT_TRUE(colourNear(designPixel(image, 430, 270), c.leftQuarterShown ? kGreen : kBlack));
    EXPECT_TRUE(colourNear(designPixel(image, 530, 270), c.rightQuarterShown ? kGreen : kBlack));
    EXPECT_TRUE(colourNear(designPixel(image, 430, 300), kBlack)) << "above the bar";
  }
  // At 50 % the edge sits in the middle: the pixel columns either side of x = 480.
  auto scene = engine::Scene::create();
  auto bar = engine::ProgressTimer::create(
      engine::Sprite::createWithTexture(desktop_test::solidTexture(100, 20, kGreen)));
  bar->setMidpoint({0.0f, 1.0f});
  bar->setBarChangeRate({1.0f, 0.0f});
  bar->setPercentage(50.0f);
  bar->setPosition(480, 270);
  bar->setScale(2.0f);
  scene->addChild(bar);
  const engine::Image image = draw(*scene);
  EXPECT_TRUE(colourNear(designPixel(image, 478, 270), kGreen));
  EXPECT_TRUE(colourNear(designPixel(image, 482, 270), kBlack));
}

// A character map of four 10 × 10 glyphs, '0' to '3', two to a row; each glyph
// is coloured in its top half only, so a picture upside down would show.
engine::RefPtr<engine::Texture2D> digitMap() {
  const engine::Color4B colours[4] = {kRed, kGreen, kBlue, {255, 255, 255, 255}};
  return engine::Texture2D::create(desktop_test::paintedImage(20, 20, [&](int x, int y) {
    const int glyph = (y / 10) * 2 + x / 10;
    return y % 10 < 5 ? colours[glyph] : engine::Color4B{0, 0, 0, 0};
  }));
}

TEST(UiRenderTest, ALabelDrawsEachCharacterFromItsGlyphInTheMap) {
  auto scene = engine::Scene::create();
  auto label = engine::LabelAtlas::createWithTexture("31x20", digitMap(), 10, 10, '0');
  ASSERT_NE(label, nullptr);
  label->setPosition(100, 100);
  label->setScale(2.0f);  // glyphs 20 points wide, the label 100 × 20 points
  scene->addChild(label);
  const engine::Image image = draw(*scene);

  // Glyph tops (y 115 is the upper half of the row from 100 to 120).
  struct Column {
    int x;
    engine::Color4B colour;
  };
  for (const Column& c : {Column{110, {255, 255, 255, 255}}, Column{130, kGreen},
                          Column{150, kBlack}, Column{170, kBlue}, Column{190, kRed}}) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(colourNear(designPixel(image, c.x, 115), c.colour));
    EXPECT_TRUE(colourNear(designPixel(image, c.x, 105), kBlack)) << "the lower half is empty";
  }
  EXPECT_TRUE(colourNear(designPixel(image, 210, 115), kBlack)) << "past the last character";
}

}  // namespace

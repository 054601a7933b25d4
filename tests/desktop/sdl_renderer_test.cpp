/*
 * Draws small scenes with an offscreen renderer and compares single pixels of the result with the
 * colours expected there. Scenes are laid out in a 960 x 540 design area with y going up, while
 * images have y going down, so probe points are converted or chosen with that flip in mind. The
 * tests of placement, order and blending go through draw(), which uses a fresh renderer per call;
 * the texture tests keep their renderers alive to follow where the pixels are held between frames.
 * The last two cover writing a PNG and the reports on failure.
 */
#include "app/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/sdl/offscreen_renderer.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/file_io.h"
#include "engine/resources/png_codec.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/render_test_support.h"

namespace {

using desktop::OffscreenRenderer;
using desktop_test::colourNear;
using desktop_test::kBlack;
using desktop_test::kBlue;
using desktop_test::kGreen;
using desktop_test::kRed;
using desktop_test::pixelAt;

// A design point (y up) as the pixel of a `width` × `height` output (y down).
struct At {
  int x;
  int y;
};
// Scales each axis by itself, then cuts off the fraction: (430, 270) on 480 x 360 gives x = 430 *
// 480 / 960 = 215 and y = 270 * 360 / 540 = 180. designY must be above 0 to hit a row, since 0
// maps to `height`, one past the last.
At pixelOf(float designX, float designY, int width = 960, int height = 540) {
  return {static_cast<int>(designX * width / 960.0f),
          static_cast<int>((540.0f - designY) * height / 540.0f)};
}

// Failures are recorded with EXPECT because gtest's fatal ASSERT macros need a void function; the
// caller then gets an empty image. The pixels are read into an Image of their own, since the
// renderer is destroyed on return.
engine::Image draw(engine::Scene& scene, int width = 960, int height = 540) {
  auto renderer = OffscreenRenderer::create(width, height);
  EXPECT_NE(renderer, nullptr);
  if (!renderer) return {};
  renderer->render(scene);
  auto pixels = renderer->readPixels();
  EXPECT_TRUE(pixels.ok()) << pixels.error();
  return pixels.ok() ? std::move(pixels).value() : engine::Image{};
}

// A 40 × 20 picture, red on the left and blue on the right, shown 200 × 100
// points large at (480, 270).
engine::RefPtr<engine::Sprite> halvesSprite() {
  auto sprite = engine::Sprite::createWithTexture(
      engine::Texture2D::create(desktop_test::twoColourImage(40, 20, kRed, kBlue)));
  sprite->setPosition(480, 270);
  sprite->setScale(5.0f);
  return sprite;
}

TEST(SdlRendererTest, AMirroredSpriteSwapsItsHalvesAtAnyOutputSize) {
  struct Case {
    float scaleX;
    int width;
    int height;
    engine::Color4B leftHalf;
    engine::Color4B rightHalf;
  };
  // 480 x 360 and 1280 x 960 are 4:3 while the design area is 16:9, so x and y are stretched by
  // different factors.
  for (const Case& c : {Case{5.0f, 960, 540, kRed, kBlue}, Case{-5.0f, 960, 540, kBlue, kRed},
                        Case{-5.0f, 480, 360, kBlue, kRed}, Case{5.0f, 1280, 960, kRed, kBlue}}) {
    SCOPED_TRACE(::testing::Message()
                 << "scale x " << c.scaleX << " on " << c.width << "x" << c.height);
    auto scene = engine::Scene::create();
    auto sprite = halvesSprite();
    // Replaces the horizontal scale alone; the vertical one stays 5, so the sprite still covers x
    // 380 to 580 and y 220 to 320. The probes below sit in the middle of each half and outside
    // that box.
    sprite->setScaleX(c.scaleX);
    scene->addChild(sprite);
    const engine::Image image = draw(*scene, c.width, c.height);
    // Stops here when draw() returned an empty image, before a pixel is looked up.
    ASSERT_EQ(image.width, c.width);

    const At left = pixelOf(430, 270, c.width, c.height);
    const At right = pixelOf(530, 270, c.width, c.height);
    const At outside = pixelOf(300, 270, c.width, c.height);
    const At above = pixelOf(480, 340, c.width, c.height);
    EXPECT_TRUE(colourNear(pixelAt(image, left.x, left.y), c.leftHalf));
    EXPECT_TRUE(colourNear(pixelAt(image, right.x, right.y), c.rightHalf));
    EXPECT_TRUE(colourNear(pixelAt(image, outside.x, outside.y), kBlack));
    EXPECT_TRUE(colourNear(pixelAt(image, above.x, above.y), kBlack));
  }
}

TEST(SdlRendererTest, DesignYGoesUpAndARotatedSpriteTurnsClockwise) {
  // Red on the left of the picture; turned 90 degrees clockwise, red comes on top.
  auto scene = engine::Scene::create();
  auto sprite = halvesSprite();
  sprite->setRotation(90.0f);
  scene->addChild(sprite);
  auto low = engine::Sprite::createWithTexture(desktop_test::solidTexture(4, 4, kGreen));
  low->setPosition(20, 20);  // near the bottom of the design area
  scene->addChild(low);
  const engine::Image image = draw(*scene);

  // The turned sprite is 100 wide and 200 high, covering y 170 to 370, so 320 and 220 are the
  // middles of its upper and lower halves.
  const At top = pixelOf(480, 320);
  const At bottom = pixelOf(480, 220);
  EXPECT_TRUE(colourNear(pixelAt(image, top.x, top.y), kRed));
  EXPECT_TRUE(colourNear(pixelAt(image, bottom.x, bottom.y), kBlue));
  EXPECT_TRUE(colourNear(pixelAt(image, 20, 540 - 20), kGreen)) << "bottom rows of the output";
}

TEST(SdlRendererTest, OfTwoChildrenWithTheSameZOrderTheLaterOneIsOnTop) {
  auto scene = engine::Scene::create();
  auto first = engine::Sprite::createWithTexture(desktop_test::solidTexture(100, 100, kRed));
  auto second = engine::Sprite::createWithTexture(desktop_test::solidTexture(100, 100, kGreen));
  auto behind = engine::Sprite::createWithTexture(desktop_test::solidTexture(100, 100, kBlue));
  // The squares cover x 350 to 450, 400 to 500 and 375 to 475. At 425 all three overlap, while at
  // 480 there is just the second one.
  first->setPosition(400, 270);
  second->setPosition(450, 270);
  behind->setPosition(425, 270);
  scene->addChild(first, 3);
  scene->addChild(second, 3);
  scene->addChild(behind, 2);  // added last, but a lower z-order
  const engine::Image image = draw(*scene);

  EXPECT_TRUE(colourNear(pixelAt(image, 375, 270), kRed));
  EXPECT_TRUE(colourNear(pixelAt(image, 425, 270), kGreen)) << "where the two overlap";
  EXPECT_TRUE(colourNear(pixelAt(image, 480, 270), kGreen));
}

TEST(SdlRendererTest, BlendsWithStraightAlphaAndTintsByTheVertexColour) {
  auto scene = engine::Scene::create();
  auto under = engine::Sprite::createWithTexture(desktop_test::solidTexture(200, 200, kBlue));
  under->setPosition(480, 270);
  scene->addChild(under);
  // Half-transparent pixels of the picture itself...
  auto glass = engine::Sprite::createWithTexture(
      desktop_test::solidTexture(40, 40, engine::Color4B{255, 0, 0, 128}));
  glass->setPosition(430, 270);
  scene->addChild(glass);
  // ...and an opaque white picture made half transparent and green by its node.
  auto tinted = engine::Sprite::createWithTexture(
      desktop_test::solidTexture(40, 40, engine::Color4B{255, 255, 255, 255}));
  tinted->setPosition(530, 270);
  tinted->setColor(engine::Color3B{0, 255, 0});
  tinted->setOpacity(128);
  scene->addChild(tinted);
  const engine::Image image = draw(*scene);

  // Straight alpha: 255 * 128 / 255 = 128 of the source colour plus 255 * 127 / 255 = 127 of the
  // blue beneath. The tolerance of 3 leaves room for rounding.
  EXPECT_TRUE(colourNear(pixelAt(image, 430, 270), {128, 0, 127, 255}, 3));
  EXPECT_TRUE(colourNear(pixelAt(image, 530, 270), {0, 128, 127, 255}, 3));
  EXPECT_TRUE(colourNear(pixelAt(image, 480, 200), kBlue));
}

TEST(SdlRendererTest, DrawsUntexturedTrianglesInTheirOwnColour) {
  auto renderer = OffscreenRenderer::create(96, 54);
  ASSERT_NE(renderer, nullptr);
  engine::DrawList list;
  // Position, texture coordinates, then RGBA. The three corners make the half of the design area
  // below the diagonal from top left to bottom right.
  const engine::DrawVertex a{0, 0, 0, 0, 255, 255, 0, 255};
  const engine::DrawVertex b{960, 0, 0, 0, 255, 255, 0, 255};
  const engine::DrawVertex c{0, 540, 0, 0, 255, 255, 0, 255};
  list.addTriangles(nullptr, std::initializer_list<engine::DrawVertex>{a, b, c});
  renderer->sdlRenderer().drawList(list, {960, 540});
  const auto image = renderer->readPixels();
  ASSERT_TRUE(image.ok());
  // The output is a tenth of the design size: pixel (10, 50) is about design (100, 40), under the
  // diagonal, and (90, 4) is about (900, 500), above it.
  EXPECT_TRUE(colourNear(pixelAt(*image, 10, 50), {255, 255, 0, 255})) << "lower left half";
  EXPECT_TRUE(colourNear(pixelAt(*image, 90, 4), kBlack)) << "upper right half";
}

TEST(SdlRendererTest, UploadsATextureOnceAndAgainWhenItsPixelsChange) {
  auto renderer = OffscreenRenderer::create(96, 54);
  ASSERT_NE(renderer, nullptr);
  auto texture = desktop_test::solidTexture(8, 8, kRed);
  auto scene = engine::Scene::create();
  // Two sprites share one texture, so an upload per sprite would give a count of 2. On this output
  // their centres fall on pixels (20, 27) and (60, 27).
  for (float x : {200.0f, 600.0f}) {
    auto sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(x, 270);
    sprite->setScale(20.0f);
    scene->addChild(sprite);
  }
  renderer->render(*scene);
  renderer->render(*scene);
  EXPECT_EQ(renderer->sdlRenderer().uploadedTextureCount(), 1u);
  EXPECT_TRUE(colourNear(pixelAt(*renderer->readPixels(), 20, 27), kRed));

  ASSERT_TRUE(texture->updateImage(desktop_test::twoColourImage(8, 8, kGreen, kGreen)));
  renderer->render(*scene);
  EXPECT_EQ(renderer->sdlRenderer().uploadedTextureCount(), 1u) << "the old upload is freed";
  EXPECT_TRUE(colourNear(pixelAt(*renderer->readPixels(), 20, 27), kGreen));
  EXPECT_TRUE(colourNear(pixelAt(*renderer->readPixels(), 60, 27), kGreen));

  // A second renderer uploads its own copy; the first one's handle is not used.
  auto other = OffscreenRenderer::create(96, 54);
  other->render(*scene);
  EXPECT_TRUE(colourNear(pixelAt(*other->readPixels(), 20, 27), kGreen));
  // The texture outlives both renderers; its handle then holds nothing.
  renderer.reset();
  other.reset();
  EXPECT_NE(texture->getRendererHandle(), nullptr);
}

// A drawn texture's pixels live in the renderer's copy alone; whoever asks
// for them (a second renderer, or the texture after its renderer went) gets
// them back exactly, and a changed picture is held by the texture again.
TEST(SdlRendererTest, ADrawnTextureIsHeldOnceAndItsPixelsComeBack) {
  const engine::Image picture = desktop_test::twoColourImage(8, 4, kRed, kBlue);
  auto texture = engine::Texture2D::create(picture);
  auto sprite = engine::Sprite::createWithTexture(texture);
  sprite->setPosition(480, 270);
  // 80 x 40 points become 8 x 4 pixels on this output, covering x 44 to 52, so 45 lies in the left
  // half and 51 in the right.
  sprite->setScale(10.0f);
  auto scene = engine::Scene::create();
  scene->addChild(sprite);

  auto first = OffscreenRenderer::create(96, 54);
  first->render(*scene);
  EXPECT_FALSE(texture->holdsPixels()) << "the renderer's copy is the only one";
  // The size must stay readable while the texture has no pixels of its own.
  EXPECT_EQ(texture->getPixelsWide(), 8);
  EXPECT_EQ(texture->getContentSize(), engine::Size(8, 4));

  // `first` is still alive here: its copy is the one source of the pixels the second renderer
  // needs.
  auto second = OffscreenRenderer::create(96, 54);
  second->render(*scene);
  EXPECT_TRUE(colourNear(pixelAt(*second->readPixels(), 45, 27), kRed));
  EXPECT_TRUE(colourNear(pixelAt(*second->readPixels(), 51, 27), kBlue));
  EXPECT_FALSE(texture->holdsPixels()) << "now the second renderer's copy is the only one";

  second.reset();
  EXPECT_TRUE(texture->holdsPixels()) << "a renderer that goes gives the pixels back";
  // Compared byte for byte, so the trip through both renderers may not change a single value.
  EXPECT_EQ(texture->getImage().pixels, picture.pixels);

  // Drawing again moves the pixels back into the renderer, so updateImage is tried on a texture
  // that holds none.
  first->render(*scene);
  ASSERT_TRUE(texture->updateImage(desktop_test::twoColourImage(8, 4, kGreen, kGreen)));
  EXPECT_TRUE(texture->holdsPixels());
  first->render(*scene);
  EXPECT_TRUE(colourNear(pixelAt(*first->readPixels(), 51, 27), kGreen));
}

TEST(OffscreenRendererTest, AScreenshotIsAPngOfTheFrame) {
  desktop_test::TempFolder folder;
  auto renderer = OffscreenRenderer::create();
  ASSERT_NE(renderer, nullptr);
  auto scene = engine::Scene::create();
  scene->addChild(halvesSprite());
  const std::string file = folder.file("shots/frame.png");
  ASSERT_TRUE(renderer->screenshot(*scene, file).ok());

  const auto bytes = engine::readFileToBytes(file, 1 << 24);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const auto png = engine::decodePng(*bytes, file);
  ASSERT_TRUE(png.ok()) << png.error();
  EXPECT_EQ(png->width, 960);
  EXPECT_EQ(png->height, 540);
  EXPECT_TRUE(colourNear(pixelAt(*png, 430, 270), kRed));
  EXPECT_TRUE(colourNear(pixelAt(*png, 530, 270), kBlue));
  EXPECT_EQ(pixelAt(*png, 0, 0), kBlack) << "opaque black where nothing is drawn";
}

TEST(OffscreenRendererTest, FailuresNameTheFileOrTheSize) {
  desktop_test::TempFolder folder;
  folder.write("a-file", "not a folder");
  auto renderer = OffscreenRenderer::create(16, 16);
  ASSERT_NE(renderer, nullptr);
  auto scene = engine::Scene::create();
  // A plain file stands where the path needs a folder, so the screenshot cannot be written.
  const std::string file = folder.file("a-file/shot.png");
  // Starts as success, so the check below passes only if screenshot() reports the failure itself.
  engine::Status status = engine::Done{};
  const std::string err =
      desktop_test::stderrOf([&] { status = renderer->screenshot(*scene, file); });
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find(file), std::string::npos) << status.error();
  EXPECT_EQ(desktop_test::lineCount(err), 1) << err;

  // Zero, negative and too large: create() must answer each with null and one line on stderr.
  for (const auto& size : {std::pair{0, 10}, std::pair{10, -1}, std::pair{9000, 10}}) {
    std::unique_ptr<OffscreenRenderer> none;
    const std::string said =
        desktop_test::stderrOf([&] { none = OffscreenRenderer::create(size.first, size.second); });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(desktop_test::lineCount(said), 1) << said;
  }
}

}  // namespace

// The battle field is drawn from tiles of one shared picture. With the
// window stretched to any size and smooth filtering, nothing but the tile may
// show along its edges: no neighbour of the picture, no uncovered pixel.
// Checked with SDL's software renderer and, where SDL can make one without a
// display (EGL under the offscreen driver), with OpenGL ES, whose filtering
// is the graphics card's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/png_codec.h"
#include "tests/desktop/render_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using desktop_test::kBlue;
using desktop_test::kRed;
using desktop_test::pixelAt;

// A 3 × 3 tile set of 32-pixel tiles: the centre tile red, all the others
// blue. The map is 32 × 18 of the red tile, so any blue on the screen is a
// neighbour seen through a tile's edge, and any black a pixel left uncovered.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="32" height="18"
     tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32">
  <image source="ground.png" width="96" height="96"/>
 </tileset>
 <layer name="1" width="32" height="18"><data encoding="csv">CELLS</data></layer>
</map>)";

constexpr std::pair<int, int> kWindowSizes[] = {{1280, 720}, {1203, 677}};

class FieldSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::Image tiles = desktop_test::paintedImage(
        96, 96, [](int x, int y) { return x / 32 == 1 && y / 32 == 1 ? kRed : kBlue; });
    auto png = engine::encodePng(tiles);
    ASSERT_TRUE(png);
    assets.write("ground.png", std::string(png->begin(), png->end()));
    std::string cells;
    for (int i = 0; i < 32 * 18; ++i) cells += i == 0 ? "5" : ",5";
    std::string map = kMap;
    map.replace(map.find("CELLS"), 5, cells);
    assets.write("field.tmx", map);
    engine::FileUtils::getInstance().setSearchPaths({assets.path().string()});

    director->reset();
    auto view = engine::RenderView::create("My Game");
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
    director->setRenderView(view);
    scene = engine::Scene::create();
    auto field = engine::TMXTiledMap::create("field.tmx");
    ASSERT_TRUE(field);
    // A little off the pixel grid, as the camera leaves it while following the hero.
    field->setPosition(-7.3f, -11.6f);
    scene->addChild(field);
  }
  void TearDown() override {
    scene = nullptr;
    director->reset();
    engine::FileUtils::resetInstance();
  }

  // Draws the field with `sdl` smoothly filtered; the number of pixels that
  // are not the tile's red.
  int strayPixels(SDL_Renderer* sdl, int width, int height) {
    {
      desktop::SdlRenderer renderer(sdl, desktop::SdlRenderer::Filtering::Linear);
      renderer.render(*scene);
    }
    engine::Image frame{width, height, {}};
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), width * 4),
        0)
        << SDL_GetError();
    int stray = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixelAt(frame, x, y) != kRed) ++stray;
    return stray;
  }

  TempFolder assets;
  engine::Director* director = engine::Director::getInstance();
  engine::RefPtr<engine::Scene> scene;
};

TEST_F(FieldSeamTest, NoSeamWithTheSoftwareRendererAtAnyWindowSize) {
  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    ASSERT_TRUE(surface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    ASSERT_TRUE(sdl);
    EXPECT_EQ(strayPixels(sdl.get(), width, height), 0);
  }
}

TEST_F(FieldSeamTest, NoSeamWithOpenGlAtAnyWindowSize) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa keeps allocations to the end of the process and SDL unloads it
  // first, so the leak checker cannot even tell whose they are.
  GTEST_SKIP() << "OpenGL ES is not drawn with under the sanitizers";
#endif
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Named by index: the tests' SDL_RENDER_DRIVER asks for software otherwise.
  int gles = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengles2") gles = i;
  }
  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("field", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL),
        SDL_DestroyWindow);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(
        window && gles >= 0 ? SDL_CreateRenderer(window.get(), gles, SDL_RENDERER_ACCELERATED)
                            : nullptr,
        SDL_DestroyRenderer);
    if (!sdl) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      GTEST_SKIP() << "no OpenGL ES here: " << SDL_GetError();
    }
    EXPECT_EQ(strayPixels(sdl.get(), width, height), 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

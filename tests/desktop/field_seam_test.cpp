// The battle field is drawn from tiles of one shared picture. With the
// window stretched to any size and smooth filtering, nothing but the tile may
// show along its edges: no neighbour of the picture, no uncovered pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
// neighbour seen through a tile's edge.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="32" height="18"
     tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32">
  <image source="ground.png" width="96" height="96"/>
 </tileset>
 <layer name="1" width="32" height="18"><data encoding="csv">CELLS</data></layer>
</map>)";

std::string mapText() {
  std::string cells;
  for (int i = 0; i < 32 * 18; ++i) cells += i == 0 ? "5" : ",5";
  std::string text = kMap;
  text.replace(text.find("CELLS"), 5, cells);
  return text;
}

struct SoftwareTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

TEST(FieldSeamTest, NoNeighbourTileShowsAtAnyWindowSize) {
  TempFolder assets;
  const engine::Image tiles = desktop_test::paintedImage(
      96, 96, [](int x, int y) { return x / 32 == 1 && y / 32 == 1 ? kRed : kBlue; });
  auto png = engine::encodePng(tiles);
  ASSERT_TRUE(png);
  assets.write("ground.png", std::string(png->begin(), png->end()));
  assets.write("field.tmx", mapText());
  engine::FileUtils::getInstance().setSearchPaths({assets.path().string()});
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  auto view = engine::RenderView::create("My Game");
  view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
  director->setRenderView(view);

  auto scene = engine::Scene::create();
  auto map = engine::TMXTiledMap::create("field.tmx");
  ASSERT_TRUE(map);
  // A little off the pixel grid, as the camera leaves it while following the hero.
  map->setPosition(-7.3f, -11.6f);
  scene->addChild(map);

  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1203, 677}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    SoftwareTarget target;
    target.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(target.surface);
    target.renderer = SDL_CreateSoftwareRenderer(target.surface);
    ASSERT_TRUE(target.renderer);
    {
      desktop::SdlRenderer renderer(target.renderer, desktop::SdlRenderer::Filtering::Linear);
      renderer.render(*scene);
    }
    engine::Image frame{width, height, {}};
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    ASSERT_EQ(SDL_RenderReadPixels(target.renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                   frame.pixels.data(), width * 4),
              0);
    int bled = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixelAt(frame, x, y) != kRed) ++bled;
    // Neither a neighbour's blue nor the black of an uncovered pixel.
    EXPECT_EQ(bled, 0) << "pixels that are not the tile's red";
  }
  director->reset();
  engine::FileUtils::resetInstance();
}

}  // namespace

// Drawing costs of the battle field: a tile layer of the full 2880 × 1620
// field, culled to the 960 × 540 view (standing still or scrolling) or drawn
// whole, and a field with a hundred sprites that change their z-order every
// frame, as actors do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/core/render_view.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/png_codec.h"
#include "game/battle/battle_constants.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;

constexpr int kTile = 32;
constexpr int kColumns = static_cast<int>(kFieldWidth) / kTile;    // 90
constexpr int kRows = static_cast<int>(kFieldHeight) / kTile + 1;  // 51, covering 1632 points

// A 90 × 51 map of 32-point tiles from a 4 × 4 tileset, in a temporary asset folder.
class Field {
 public:
  Field() {
    Image tiles{kTile * 4, kTile * 4, std::vector<std::uint8_t>(kTile * kTile * 16 * 4, 200)};
    auto png = encodePng(tiles);
    std::ofstream(folder_.file("tiles.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
    FileUtils::getInstance().setSearchPaths({folder_.path().string()});

    auto view = RenderView::create("bench", Size(960, 540));
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::ExactFit);
    Director::getInstance()->setRenderView(view);

    TmxMapData data;
    data.width = kColumns;
    data.height = kRows;
    data.tileWidth = kTile;
    data.tileHeight = kTile;
    data.tilesets.push_back(
        TmxTileset{1, "ground", kTile, kTile, 0, 0, "tiles.png", kTile * 4, kTile * 4, ""});
    TmxLayer layer;
    layer.name = "1";
    layer.width = kColumns;
    layer.height = kRows;
    for (int i = 0; i < kColumns * kRows; ++i) layer.gids.push_back(1 + i % 16);
    data.layers.push_back(layer);
    map = TMXTiledMap::createWithData(data, "");
  }
  ~Field() {
    map = nullptr;
    Director::getInstance()->reset();
    FileUtils::resetInstance();
  }

  RefPtr<TMXTiledMap> map;

 private:
  TempFolder folder_;
};

void BM_DrawMapLayerInView(benchmark::State& state) {
  Field field;
  field.map->setPosition(-960, -540);  // the camera in the middle of the field
  DrawList list;
  for (auto _ : state) {
    list.clear();
    field.map->visit(list, AffineTransform::identity());
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["tiles"] = static_cast<double>(list.triangleCount() / 2);
}
BENCHMARK(BM_DrawMapLayerInView);

// The camera following the hero: the field moves a few points every frame.
void BM_DrawMapLayerScrolling(benchmark::State& state) {
  Field field;
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    const float step = static_cast<float>(frame % 600);
    field.map->setPosition(-480 - step * 2.5f, -270 - step * 1.5f);
    list.clear();
    field.map->visit(list, AffineTransform::identity());
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["tiles"] = static_cast<double>(list.triangleCount() / 2);
}
BENCHMARK(BM_DrawMapLayerScrolling);

void BM_DrawMapLayerWhole(benchmark::State& state) {
  Field field;
  TMXLayer* layer = field.map->getLayer("1");
  const Rect everything(0, 0, kColumns * kTile, kRows * kTile);
  DrawList list;
  for (auto _ : state) {
    list.clear();
    layer->drawTilesIn(list, AffineTransform::identity(), everything);
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["tiles"] = static_cast<double>(list.triangleCount() / 2);
}
BENCHMARK(BM_DrawMapLayerWhole);

void BM_DrawFieldWithHundredActors(benchmark::State& state) {
  Field field;
  RefPtr<Texture2D> picture =
      Texture2D::create(Image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)});
  std::vector<Sprite*> actors;
  for (int i = 0; i < 100; ++i) {
    RefPtr<Sprite> actor = Sprite::createWithTexture(picture);
    actor->setPosition(static_cast<float>(960 + (i * 37) % 960),
                       static_cast<float>(540 + (i * 53) % 540));
    actors.push_back(actor.get());
    // The map's reference keeps the sprite alive once the local handle goes; the raw pointers in
    // actors depend on it.
    field.map->addChild(actor);
  }
  field.map->setPosition(-960, -540);
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Depth is −y on every movement tick; the actors move a little each time.
    for (Sprite* actor : actors) {
      actor->setPositionY(actor->getPositionY() + ((frame + actor->getLocalZOrder()) % 3 - 1));
      // A y of 1050 gives a z-order of -1050, so an actor lower on the field has the higher order
      // and is drawn later, over those behind it.
      actor->setLocalZOrder(-static_cast<int>(actor->getPositionY()));
    }
    list.clear();
    field.map->visit(list, AffineTransform::identity());
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_DrawFieldWithHundredActors);

}  // namespace

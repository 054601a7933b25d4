#include "engine/graphics/tmx_tiled_map.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture_cache.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// A 2 × 2 map of 16-point tiles from a two-tile set: layer "1" holds 1 2 / 2 1
// (top row first), layer "top" one horizontally flipped tile 2 at the bottom right.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="2" height="2"
     tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
  <image source="tiles/ground.png" width="32" height="16"/>
 </tileset>
 <layer name="1" width="2" height="2"><data encoding="csv">1,2,2,1</data></layer>
 <layer name="top" width="2" height="2"><data encoding="csv">0,0,0,2147483650</data></layer>
</map>)";

class TmxTiledMapTest : public GraphicsTest {
 protected:
  void SetUp() override {
    assets.writePng("map/tiles/ground.png", solidImage(32, 16, {0, 128, 0, 255}));
    assets.writeText("map/small.tmx", kMap);
    map = TMXTiledMap::create("map/small.tmx");
    ASSERT_TRUE(map);
  }

  RefPtr<TMXTiledMap> map;
};

TEST_F(TmxTiledMapTest, BuildsOneLayerNodePerTileLayer) {
  EXPECT_EQ(map->getMapSize(), Size(2, 2));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  EXPECT_EQ(map->getContentSize(), Size(32, 32));
  EXPECT_EQ(map->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(map->getChildrenCount(), 2u);
  TMXLayer* ground = map->getLayer("1");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->getParent(), map.get());
  EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 2u);
  EXPECT_EQ(ground->getTileGIDAt(Vec2(5, 0)), 0u);
  EXPECT_EQ(map->getLayer("nope"), nullptr);
  EXPECT_NE(TextureCache::getInstance()->getTextureForKey("map/tiles/ground.png"), nullptr)
      << "the tileset picture is looked up beside the map";
}

TEST_F(TmxTiledMapTest, PlacesTilesRowsFromTheTopAndFlipsThem) {
  DrawList list;
  map->getLayer("top")->drawTilesIn(list, AffineTransform::identity(), Rect(0, 0, 32, 32));
  ASSERT_EQ(list.triangleCount(), 2u);
  const auto& v = list.commands()[0].vertices;
  // Row 1 (the bottom row) column 1: x 16..32, y 0..16; tile 2 is the right
  // half of the picture, flipped so its right edge comes first.
  EXPECT_FLOAT_EQ(v[0].x, 16);
  EXPECT_FLOAT_EQ(v[0].y, 0);
  EXPECT_FLOAT_EQ(v[5].x, 32);
  EXPECT_FLOAT_EQ(v[5].y, 16);
  // Texels 16..32 of 32 across and 0..16 of 16 down, sampled half a texel
  // inside the tile's edges (a stretched, filtered field shows no seam).
  EXPECT_FLOAT_EQ(v[0].u, 31.5f / 32) << "bottom left shows the tile's right edge";
  EXPECT_FLOAT_EQ(v[1].u, 16.5f / 32);
  EXPECT_FLOAT_EQ(v[0].v, 15.5f / 16);
  EXPECT_FLOAT_EQ(v[2].v, 0.5f / 16);
}

TEST_F(TmxTiledMapTest, DrawsOnlyTheTilesInView) {
  // Scaled by 40, each tile covers 640 × 640 points of the 960 × 540 view.
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(map);
  map->setScale(40.0f);
  map->getLayer("top")->setVisible(false);
  const struct {
    Vec2 position;
    std::size_t tiles;
  } cases[] = {
      {{0, 0}, 2},        // the bottom row
      {{-700, 0}, 1},     // only the right column is left on screen
      {{0, -700}, 2},     // the top row
      {{-400, -400}, 4},  // all four corners meet on screen
      {{2000, 0}, 0},     // entirely to the right
      {{-1280, 0}, 0},    // its right edge only touches the view
      {{-100, -100}, 2},  // the bottom row, shifted
  };
  for (const auto& c : cases) {
    map->setPosition(c.position);
    EXPECT_EQ(drawListOf(*scene).triangleCount(), 2 * c.tiles)
        << "map at (" << c.position.x << ", " << c.position.y << ")";
  }
}

// A layer keeps the layout of the cells it drew last; each change below must
// still show in what it draws.
TEST_F(TmxTiledMapTest, TheKeptLayoutFollowsTheViewTheTransformOpacityAndPicture) {
  TMXLayer* ground = map->getLayer("1");
  ASSERT_NE(ground, nullptr);
  const auto firstVertex = [&](const AffineTransform& toWorld, const Rect& view) {
    DrawList list;
    ground->drawTilesIn(list, toWorld, view);
    EXPECT_EQ(list.triangleCount(), 2u);
    return list.empty() ? DrawVertex{} : list.commands()[0].vertices[0];
  };
  const Rect bottomLeft(0, 0, 15, 15);
  const Rect topLeft(0, 16, 15, 15);
  const AffineTransform still = AffineTransform::identity();
  const AffineTransform moved = AffineTransform::makeTranslation(5, 7);

  // Bottom-left cell: tile 2, the set's right half, from x 0.
  DrawVertex v = firstVertex(still, bottomLeft);
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_FLOAT_EQ(v.u, 16.5f / 32);
  v = firstVertex(still, bottomLeft);
  EXPECT_FLOAT_EQ(v.x, 0) << "the same view again";
  v = firstVertex(moved, bottomLeft);
  EXPECT_FLOAT_EQ(v.x, 5) << "the same cells, moved";
  EXPECT_FLOAT_EQ(v.y, 7);
  // Top-left cell: tile 1, the left half, from (0, 16).
  v = firstVertex(moved, topLeft);
  EXPECT_FLOAT_EQ(v.x, 5) << "other cells";
  EXPECT_FLOAT_EQ(v.y, 23);
  EXPECT_FLOAT_EQ(v.u, 0.5f / 32);
  EXPECT_EQ(v.a, 255);
  ground->setOpacity(128);
  EXPECT_EQ(firstVertex(moved, topLeft).a, 128) << "a new opacity";
  // The set's picture grows to 64 across: the same tile is a quarter of it.
  Texture2D* picture = TextureCache::getInstance()->getTextureForKey("map/tiles/ground.png");
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->updateImage(solidImage(64, 16, {0, 128, 0, 255})));
  EXPECT_FLOAT_EQ(firstVertex(moved, topLeft).u, 0.5f / 64) << "a picture of another size";
}

// A view scrolling along a wider map: the layer keeps a band of cells laid
// out around the view, and each view must still draw its own cells' tiles,
// within the band and beyond it.
TEST_F(TmxTiledMapTest, AViewScrollingAlongTheMapDrawsTheTilesOfItsOwnCells) {
  // Top row: six of tile 1 (the set's left half), six of tile 2; the bottom row the other way.
  assets.writeText("map/wide.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="12" height="2"
     tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
  <image source="tiles/ground.png" width="32" height="16"/>
 </tileset>
 <layer name="1" width="12" height="2"><data encoding="csv">
1,1,1,1,1,1,2,2,2,2,2,2,
2,2,2,2,2,2,1,1,1,1,1,1</data></layer>
</map>)");
  RefPtr<TMXTiledMap> wide = TMXTiledMap::create("map/wide.tmx");
  ASSERT_TRUE(wide);
  TMXLayer* layer = wide->getLayer("1");
  ASSERT_NE(layer, nullptr);
  constexpr float kLeftHalf = 0.5f / 32;
  constexpr float kRightHalf = 16.5f / 32;
  const struct {
    Rect view;
    std::vector<float> xs;  // each tile's left edge, in drawing order
    std::vector<float> us;  // each tile's first texture coordinate
    float y;
  } cases[] = {
      {Rect(0, 0, 15, 15), {0}, {kRightHalf}, 0},        // bottom left
      {Rect(176, 16, 15, 15), {176}, {kRightHalf}, 16},  // top right, far beyond the first band
      {Rect(144, 0, 15, 15), {144}, {kLeftHalf}, 0},     // bottom, column 9
      {Rect(80, 16, 15, 15), {80}, {kLeftHalf}, 16},     // top, column 5: back the other way
      {Rect(64, 0, 63, 15), {64, 80, 96, 112}, {kRightHalf, kRightHalf, kLeftHalf, kLeftHalf}, 0},
  };
  for (const auto& c : cases) {
    DrawList list;
    layer->drawTilesIn(list, AffineTransform::identity(), c.view);
    const std::string where = "view from (" + std::to_string(c.view.getMinX()) + ", " +
                              std::to_string(c.view.getMinY()) + ")";
    ASSERT_EQ(list.triangleCount(), 2 * c.xs.size()) << where;
    const auto& v = list.commands()[0].vertices;
    for (std::size_t tile = 0; tile < c.xs.size(); ++tile) {
      EXPECT_FLOAT_EQ(v[tile * 6].x, c.xs[tile]) << where << ", tile " << tile;
      EXPECT_FLOAT_EQ(v[tile * 6].y, c.y) << where << ", tile " << tile;
      EXPECT_FLOAT_EQ(v[tile * 6].u, c.us[tile]) << where << ", tile " << tile;
    }
  }
}

TEST_F(TmxTiledMapTest, ALayerSentFarBackDrawsBehindEverythingOnTheMap) {
  RefPtr<Sprite> actor =
      Sprite::createWithTexture(Texture2D::create(solidImage(4, 4, {1, 1, 1, 255})));
  map->addChild(actor, -504);
  map->getLayer("top")->setVisible(false);
  DrawList before = drawListOf(*map);
  EXPECT_EQ(before.commands().front().texture, actor->getTexture())
      << "the actor is behind layer 0";
  map->getLayer("1")->setLocalZOrder(-10000);
  DrawList after = drawListOf(*map);
  EXPECT_EQ(after.commands().back().texture, actor->getTexture());
}

TEST_F(TmxTiledMapTest, BadMapsGiveNullWithALine) {
  assets.writeText("map/broken.tmx", "<map orientation=\"isometric\"");
  for (const char* file : {"map/broken.tmx", "map/absent.tmx"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(TMXTiledMap::create(file)) << file;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
  }
}

TEST_F(TmxTiledMapTest, AMissingTilesetPictureDrawsNothing) {
  std::string text = kMap;
  text.replace(text.find("tiles/ground.png"), 16, "tiles/absent.png");
  assets.writeText("map/nopicture.tmx", text);
  ::testing::internal::CaptureStderr();
  RefPtr<TMXTiledMap> bare = TMXTiledMap::create("map/nopicture.tmx");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("tiles/absent.png"), std::string::npos);
  ASSERT_TRUE(bare) << "the map itself still loads";
  EXPECT_TRUE(drawListOf(*bare).empty());
}

// The map names a tileset shared through its own ".tsx" file in a folder
// beside the map's, as Tiled writes it; the tileset names its picture.
TEST_F(TmxTiledMapTest, ATilesetOfItsOwnFileDrawsFromItsPicture) {
  assets.writePng("tiles/pictures/shared.png", solidImage(32, 16, {200, 0, 0, 255}));
  assets.writeText("tiles/shared.tsx",
                   R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="shared" tilewidth="16" tileheight="16" tilecount="2" columns="2">
 <image source="pictures/shared.png" width="32" height="16"/>
</tileset>)");
  std::string text = kMap;
  const std::size_t from = text.find(" <tileset");
  const std::size_t to = text.find("</tileset>") + std::string("</tileset>").size();
  text.replace(from, to - from, R"( <tileset firstgid="1" source="../tiles/shared.tsx"/>)");
  assets.writeText("map/shared.tmx", text);

  RefPtr<TMXTiledMap> shared = TMXTiledMap::create("map/shared.tmx");
  ASSERT_TRUE(shared);
  const DrawList list = drawListOf(*shared);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.commands()[0].texture,
            TextureCache::getInstance()->getTextureForKey("tiles/pictures/shared.png"));
}

}  // namespace
}  // namespace engine::graphics_test

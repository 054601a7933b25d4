/*
 * Loads small JSON panel layouts from a temporary asset folder and checks the widget tree that
 * comes back: sizes, positions, pictures and lookup by name. UiTest writes the sheet, the digit
 * strip and the layouts before each test, so a test may spoil or replace them and load again. The
 * other tests cover a repeated load, files that cannot be used, absent pictures, and the way from
 * a screen point to a point of the tile map.
 */
#include "engine/ui/layout_loader.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "ui_fixture.h"

namespace engine::graphics_test {
namespace {

using ui::findWidget;
using ui::findWidgetAs;

class LayoutLoaderTest : public UiTest {};

TEST_F(LayoutLoaderTest, BuildsTheNestedWidgetsWithTheirSettings) {
  RefPtr<ui::Widget> root = ui::loadLayout("ui/panel.ExportJson");
  ASSERT_TRUE(root);
  auto* panel = dynamic_cast<ui::Layout*>(root.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isModal());
  EXPECT_EQ(panel->getContentSize(), Size(960, 540));
  EXPECT_EQ(panel->getAnchorPoint(), Vec2::ZERO);
  EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("btn_n.png"))
      << "the layout's sheet went into the frame cache first";

  auto* button = findWidgetAs<ui::Button>(root, "Button_3");
  ASSERT_NE(button, nullptr) << "found two levels down";
  EXPECT_EQ(button->getParent()->getName(), "Panel_inner");
  EXPECT_EQ(button->getTag(), 7);
  EXPECT_EQ(button->getContentSize(), Size(40, 20)) << "the size of its normal picture";
  // Relative to Panel_inner, and the place of the button's centre, not of its corner.
  EXPECT_EQ(button->getPosition(), Vec2(50, 40));
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_EQ(button->getNormalFrame(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_n.png"));
  // The layout gives an empty name for the disabled picture, which must leave no frame rather than
  // fail the load.
  EXPECT_EQ(button->getDisabledFrame(), nullptr);
  // The button's lower-left corner: Panel_inner's (100, 100) plus the position (50, 40) minus half
  // the size (20, 10) gives (130, 130).
  EXPECT_EQ(button->convertToWorldSpace(Vec2::ZERO), Vec2(130, 130));

  auto* label = findWidgetAs<ui::TextAtlas>(root, "AtlasLabel_3");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "500");
  // Three characters of 4 × 5 each, so the width is 3 × 4 = 12.
  EXPECT_EQ(label->getContentSize(), Size(12, 5));
  EXPECT_FALSE(label->isTouchEnabled());
  label->setString("1234");
  // The new text must also reach the label inside the widget, not just the widget's own getter.
  EXPECT_EQ(label->getLabel()->getString(), "1234");

  auto* image = findWidgetAs<ui::ImageView>(root, "Image_12");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getLocalZOrder(), -1);
  EXPECT_EQ(image->getContentSize(), Size(30, 20));
  // PLIST takes the name from the frame cache, where btn_p.png is 40 × 20 against the 30 × 20 of
  // face.png.
  image->loadTexture("btn_p.png", ui::TextureResType::PLIST);
  EXPECT_EQ(image->getContentSize(), Size(40, 20)) << "the size follows the picture";

  EXPECT_EQ(findWidget(root, "Panel_root"), root.get()) << "the root counts";
  EXPECT_EQ(findWidget(root, "Button_99"), nullptr);
  EXPECT_EQ(findWidget(root, ""), nullptr);
  EXPECT_EQ(findWidgetAs<ui::Button>(root, "AtlasLabel_3"), nullptr) << "wrong kind";
  EXPECT_EQ(findWidget(nullptr, "Button_3"), nullptr);
}

TEST_F(LayoutLoaderTest, ALayoutIsReadOncePerAssetTree) {
  ASSERT_TRUE(ui::loadLayout("ui/panel.ExportJson"));
  // Spoilt on the disk: a panel opened again does not read them.
  assets.writeText("ui/panel.ExportJson", "spoilt");
  assets.writeText("ui/panel.plist", "spoilt");
  // With the cache emptied, the button's frame can be there again only if the second load puts it
  // back.
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  RefPtr<ui::Widget> again = ui::loadLayout("ui/panel.ExportJson");
  ASSERT_TRUE(again);
  auto* button = findWidgetAs<ui::Button>(again, "Button_3");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getNormalFrame(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_n.png"))
      << "the kept sheet's frames are back in the frame cache";
  // Two null frames would also compare equal above, so this check is what proves that the frame
  // exists.
  ASSERT_NE(button->getNormalFrame(), nullptr);

  // Another asset tree reads its own files (this one has none).
  AssetFolder other;
  ::testing::internal::CaptureStderr();
  // The same path has loaded twice above, so a kept layout must not be found by its file name
  // alone.
  EXPECT_FALSE(ui::loadLayout("ui/panel.ExportJson"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ui/panel.ExportJson"),
            std::string::npos);
}

TEST_F(LayoutLoaderTest, AFileThatDoesNotReadGivesNullAndOneLine) {
  // A widget kind the loader does not know; the next file has a number where `modal` takes a
  // boolean, and the third is never written.
  assets.writeText("ui/unknown.ExportJson",
                   R"({"format": "ui-layout", "version": 1, "root": {"kind": "Slider"}})");
  assets.writeText(
      "ui/wrong.ExportJson",
      R"({"format": "ui-layout", "version": 1, "root": {"kind": "Panel", "modal": 1}})");
  for (const char* file :
       {"ui/unknown.ExportJson", "ui/wrong.ExportJson", "ui/absent.ExportJson"}) {
    ::testing::internal::CaptureStderr();
    // The capture restarts for each file, so the count of line ends below belongs to one failed
    // load.
    EXPECT_FALSE(ui::loadLayout(file)) << file;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
  }
}

TEST_F(LayoutLoaderTest, MissingPicturesShowNothingButTheWidgetsExist) {
  assets.writeText("ui/bare.ExportJson", R"({"format": "ui-layout", "version": 1,
    "root": {"kind": "Panel", "children": [
      {"kind": "Button", "name": "Button_1", "normal": "nowhere_button.png"},
      {"kind": "TextAtlas", "name": "AtlasLabel_1", "text": "7", "charMap": "ui/nowhere_map.png",
       "itemWidth": 4, "itemHeight": 5}]}})");
  ::testing::internal::CaptureStderr();
  // Whatever the load prints about the absent pictures is captured and dropped; only the resulting
  // tree matters here.
  RefPtr<ui::Widget> root = ui::loadLayout("ui/bare.ExportJson");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(root);
  auto* label = findWidgetAs<ui::TextAtlas>(root, "AtlasLabel_1");
  ASSERT_NE(label, nullptr);
  // A label without its character map must still take a new text and give it back.
  label->setString("8");
  EXPECT_EQ(label->getString(), "8");
  ASSERT_NE(findWidgetAs<ui::Button>(root, "Button_1"), nullptr);
  EXPECT_TRUE(drawListOf(*root).empty());
}

TEST_F(LayoutLoaderTest, AHudPointLandsOnTheMapWhereverTheCameraMovedIt) {
  // The coin flight: a point of a HUD widget, taken as a screen point, in
  // the coordinates of the tile map under the camera.
  assets.writePng("map/t.png", solidImage(16, 16, {0, 0, 0, 255}));
  assets.writeText("map/m.tmx", R"(<map orientation="orthogonal" width="180" height="100"
      tilewidth="16" tileheight="16"><tileset firstgid="1" name="t" tilewidth="16"
      tileheight="16"><image source="t.png"/></tileset></map>)");
  Scene* scene = harness.runEmptyScene();
  RefPtr<TMXTiledMap> map = TMXTiledMap::create("map/m.tmx");
  ASSERT_TRUE(map);
  scene->addChild(map, 0, 113);
  RefPtr<ui::Widget> hud = ui::loadLayout("ui/panel.ExportJson");
  scene->addChild(hud, 1);
  // This position is local to Panel_inner. The pair is used as it stands, so the expected values
  // start from (200, 40).
  const Vec2 labelPosition = findWidget(hud, "AtlasLabel_3")->getPosition();  // (200, 40)

  // Moving the map one way shifts the point on it the other way: onMap = label − camera, so 200 +
  // 1000 = 1200 and 40 + 300 = 340. The last case shows the map's right edge: it is 180 × 16 =
  // 2880 wide, and 2880 − 960 = 1920.
  const struct {
    Vec2 camera;
    Vec2 onMap;
  } cases[] = {
      {{0, 0}, {200, 40}},
      {{-1000, -300}, {1200, 340}},
      {{-1920, -1080}, {2120, 1120}},
  };
  for (const auto& c : cases) {
    map->setPosition(c.camera);
    const Vec2 p = map->convertToNodeSpace(labelPosition);
    EXPECT_FLOAT_EQ(p.x, c.onMap.x);
    EXPECT_FLOAT_EQ(p.y, c.onMap.y);
    EXPECT_EQ(map->convertToWorldSpace(p), labelPosition) << "and back to the screen";
  }
}

}  // namespace
}  // namespace engine::graphics_test

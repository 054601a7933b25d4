/*
 * Drives a menu of one image item with synthetic touches and checks what the item shows, when it
 * calls back and which touches pass on to a listener beneath it. SetUp caches the frames, then
 * stacks the joystick node and the menu in an empty scene. Touches enter through the harness with
 * a finger id, and the tests read the results from the shared counters calls and joystickTouches
 * or from the item itself.
 */
#include "engine/ui/menu.h"

#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/menu_item_image.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

// An attack button of 40 × 20 points centred at (800, 100), in a menu at
// (0, 0), above a node with an all-at-once listener (a joystick).
class MenuTest : public GraphicsTest {
 protected:
  void SetUp() override {
    // The sheet is plain white, so the two frames can be told apart only by texture coordinates:
    // the normal one covers u 0 to 0.5 and the selected one u 0.5 to 1.
    assets.writePng("ui/fight.png", solidImage(80, 20, {255, 255, 255, 255}));
    assets.writeText(
        "ui/fight.plist",
        sheetPlist("fight.png", {{"gongji001.png", 0, 0, 40, 20}, {"gongji002.png", 40, 0, 40, 20}},
                   80, 20));
    // The item below names its pictures by frame, and those names exist only in this sheet, so the
    // sheet has to load first.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/fight.plist"));
    Scene* scene = harness.runEmptyScene();

    RefPtr<Node> joystick = Node::create();
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
      joystickTouches += static_cast<int>(touches.size());
    };
    harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                    joystick.get());
    // Same z-order as the menu, so being added first is what puts the joystick underneath.
    scene->addChild(joystick, 1);

    item = MenuItemImage::create("gongji001.png", "gongji002.png", [this](Ref* sender) {
      EXPECT_EQ(sender, item.get());
      ++calls;
    });
    item->setTag(112);
    item->setPosition(800, 100);
    menu = Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu, 1);
  }

  RefPtr<MenuItemImage> item;
  RefPtr<Menu> menu;
  int calls = 0;
  int joystickTouches = 0;
};

TEST_F(MenuTest, TheItemTakesItsSizeFromTheNormalImage) {
  EXPECT_EQ(item->getContentSize(), Size(40, 20));
  EXPECT_EQ(menu->getChildByTag(112), item.get());
  EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
}

TEST_F(MenuTest, ShowsTheSelectedImageOnlyWhilePressed) {
  ASSERT_NE(item->getSelectedImage(), nullptr);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getSelectedImage()->isVisible());
  harness.touchDown(0, {805, 95});
  EXPECT_TRUE(item->isSelected());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  const DrawList pressed = drawListOf(*menu);
  ASSERT_EQ(pressed.triangleCount(), 2u) << "one picture at a time";
  // The selected frame starts at pixel 40 of 80, hence u = 0.5.
  EXPECT_FLOAT_EQ(pressed.commands()[0].vertices[0].u, 0.5f) << "the selected frame's pixels";
  harness.touchUp(0, {805, 95});
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, CallsBackOnReleaseInsideOnly) {
  const Vec2 inside{790, 105};
  const Vec2 outside{600, 300};
  // The button spans x 780..820 and y 90..110. The place of the lift decides the outcome, even
  // when no move led there, and a cancel inside the button still gives no call.
  const struct {
    const char* name;
    std::vector<Vec2> moves;
    Vec2 lift;
    bool cancel;
    int calls;
  } cases[] = {
      {"tap", {}, inside, false, 1},
      {"dragged off", {outside}, outside, false, 0},
      {"dragged off and back", {outside, inside}, inside, false, 1},
      {"lifted elsewhere without a move", {}, outside, false, 0},
      {"cancelled", {}, inside, true, 0},
  };
  for (const auto& c : cases) {
    // The fixture's counter is shared by the cases, so each one starts again from zero.
    calls = 0;
    harness.touchDown(0, inside);
    for (const Vec2& p : c.moves) harness.touchMove(0, p);
    if (c.cancel) {
      harness.touchCancel(0, c.lift);
    } else {
      harness.touchUp(0, c.lift);
    }
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_FALSE(item->isSelected()) << c.name;
  }
}

TEST_F(MenuTest, SwallowsTheTouchesItTakes) {
  harness.touchDown(1, {800, 100});
  harness.touchUp(1, {800, 100});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(joystickTouches, 0) << "the joystick beneath never hears a button's touch";
  harness.touchDown(2, {150, 150});
  harness.touchUp(2, {150, 150});
  EXPECT_EQ(joystickTouches, 1) << "touches off the button pass on";
  // The point that was swallowed above now reaches the joystick, taking its count from 1 to 2.
  menu->setVisible(false);
  harness.touchDown(3, {800, 100});
  EXPECT_EQ(joystickTouches, 2) << "a hidden menu takes nothing";
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
  // The callback drops the scene's hold and both fixture references while the item is still being
  // called, so the touch code must keep what it uses alive until the call returns. The extra frame
  // lets any delayed use of the menu show up.
  item->setCallback([this](Ref*) {
    ++calls;
    menu->removeFromParent();
    menu = nullptr;
    item = nullptr;
  });
  harness.touchDown(0, {800, 100});
  harness.touchUp(0, {800, 100});
  harness.runFrames(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::graphics_test

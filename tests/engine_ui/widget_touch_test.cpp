/*
 * Plays touches against a stack of a joystick, a HUD layout and a modal panel layout, and checks
 * which of them hears each touch and which event kinds a button reports. SetUp loads both layouts
 * and attaches listeners that append to kinds and hudKinds, while joystickTouches counts what gets
 * through to the bottom. The panel is loaded but not put on the scene: a test adds it when it
 * wants it, so behaviour with and without it can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "ui_fixture.h"

namespace engine::graphics_test {
namespace {

using Kind = ui::TouchEventType;

// The panel layout over a HUD layout over a joystick, as in a battle with a
// panel open: HUD and joystick at z-order 1, the panel at 2.
class WidgetTouchTest : public UiTest {
 protected:
  void SetUp() override {
    // The base class writes the layout files and sheets that loadLayout reads below, so it has to
    // run first.
    UiTest::SetUp();
    scene = harness.runEmptyScene();
    RefPtr<Node> joystick = Node::create();
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
      joystickTouches += static_cast<int>(touches.size());
    };
    harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                    joystick.get());
    scene->addChild(joystick, 1);
    hud = ui::loadLayout("ui/hud.ExportJson");
    scene->addChild(hud, 1);
    hudButton = ui::findWidgetAs<ui::Button>(hud, "Button_12");
    ASSERT_NE(hudButton, nullptr);
    hudButton->addTouchEventListener([this](Ref*, Kind kind) { hudKinds.push_back(kind); });

    panel = ui::loadLayout("ui/panel.ExportJson");
    button = ui::findWidgetAs<ui::Button>(panel, "Button_3");
    ASSERT_NE(button, nullptr);
    button->addTouchEventListener([this](Ref* sender, Kind kind) {
      // The listener receives the button itself as the sender, not the panel that holds it.
      EXPECT_EQ(sender, button);
      kinds.push_back(kind);
    });
  }

  void tap(Vec2 at) {
    harness.touchDown(0, at);
    harness.touchUp(0, at);
  }

  Scene* scene = nullptr;
  RefPtr<ui::Widget> hud;
  RefPtr<ui::Widget> panel;
  // These two are borrowed from the widget trees held by hud and panel. Once a test lets go of a
  // tree, its button pointer must not be used again.
  ui::Button* hudButton = nullptr;
  ui::Button* button = nullptr;
  std::vector<Kind> kinds;
  std::vector<Kind> hudKinds;
  int joystickTouches = 0;
};

TEST_F(WidgetTouchTest, AButtonReportsEndedInsideAndCanceledOutside) {
  scene->addChild(panel, 2);
  const Vec2 inside{150, 140};
  const Vec2 outside{400, 400};
  // A MOVED is reported for every move, outside the button as well. Only the lift tells the
  // endings apart: after going out and back in, the button still reports ENDED.
  const struct {
    const char* name;
    std::vector<Vec2> moves;
    bool cancel;
    std::vector<Kind> kinds;
  } cases[] = {
      {"tap", {}, false, {Kind::BEGAN, Kind::ENDED}},
      {"moved inside", {{160, 145}}, false, {Kind::BEGAN, Kind::MOVED, Kind::ENDED}},
      {"lifted outside", {outside}, false, {Kind::BEGAN, Kind::MOVED, Kind::CANCELED}},
      {"back inside",
       {outside, inside},
       false,
       {Kind::BEGAN, Kind::MOVED, Kind::MOVED, Kind::ENDED}},
      {"cancelled", {}, true, {Kind::BEGAN, Kind::CANCELED}},
  };
  for (const auto& c : cases) {
    kinds.clear();
    harness.touchDown(0, inside);
    for (const Vec2& p : c.moves) harness.touchMove(0, p);
    // Lifting at the last position keeps the lift from adding a movement of its own.
    const Vec2 last = c.moves.empty() ? inside : c.moves.back();
    if (c.cancel) {
      harness.touchCancel(0, last);
    } else {
      harness.touchUp(0, last);
    }
    EXPECT_EQ(kinds, c.kinds) << c.name;
  }
  // Pins the numeric values, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(Kind::BEGAN), 0);
  EXPECT_EQ(static_cast<int>(Kind::MOVED), 1);
  EXPECT_EQ(static_cast<int>(Kind::ENDED), 2);
  EXPECT_EQ(static_cast<int>(Kind::CANCELED), 3);
}

// The picture follows the finger during one touch: leaving the button restores the normal frame,
// and coming back shows the pressed one again without a new touch down.
TEST_F(WidgetTouchTest, ShowsThePressedPictureWhileHeldInside) {
  scene->addChild(panel, 2);
  SpriteFrame* normal = button->getNormalFrame();
  SpriteFrame* pressed = button->getPressedFrame();
  EXPECT_EQ(button->getShownFrame(), normal);
  harness.touchDown(0, {150, 140});
  EXPECT_EQ(button->getShownFrame(), pressed);
  harness.touchMove(0, {400, 400});
  EXPECT_EQ(button->getShownFrame(), normal) << "the finger left it";
  harness.touchMove(0, {150, 140});
  EXPECT_EQ(button->getShownFrame(), pressed);
  harness.touchUp(0, {150, 140});
  EXPECT_EQ(button->getShownFrame(), normal);
}

TEST_F(WidgetTouchTest, ADimmedButtonLooksGreyButStillTakesTouches) {
  scene->addChild(panel, 2);
  button->setBright(false);
  EXPECT_FALSE(button->isBright());
  DrawList list;
  button->visit(list, AffineTransform::identity());
  ASSERT_EQ(list.triangleCount(), 2u);
  // The button's art is white, so a red value below 255 can only come from the dimming.
  EXPECT_LT(list.commands()[0].vertices[0].r, 255);
  tap({150, 140});
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BEGAN, Kind::ENDED}));
}

TEST_F(WidgetTouchTest, AModalPanelStopsTouchesFromReachingAnythingBeneath) {
  // The baseline before the panel exists: the first tap is taken by the HUD button, the second
  // lands on open ground and is the one touch the joystick counts.
  tap({800, 100});
  tap({150, 300});
  EXPECT_EQ(hudKinds, (std::vector<Kind>{Kind::BEGAN, Kind::ENDED})) << "without the panel";
  EXPECT_EQ(joystickTouches, 1);

  hudKinds.clear();
  joystickTouches = 0;
  scene->addChild(panel, 2);
  tap({800, 100});  // on the HUD button
  tap({150, 300});  // on open ground, where the joystick would hear it
  tap({950, 530});  // a corner of the screen
  EXPECT_TRUE(hudKinds.empty());
  EXPECT_EQ(joystickTouches, 0);
  tap({150, 140});
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BEGAN, Kind::ENDED})) << "its own widgets come first";

  // The fixture still holds the panel, so it is leaving the scene, not being destroyed, that ends
  // the blocking. hudKinds was empty until now, so both entries come from this tap.
  panel->removeFromParent();
  tap({800, 100});
  EXPECT_EQ(hudKinds.size(), 2u) << "gone with the panel";
}

TEST_F(WidgetTouchTest, WidgetsBehindTheModalPanelNodeStillGetTheirTouches) {
  // The portrait draws behind its panel (z-order −1), so the dispatcher asks
  // the panel first; the panel must step aside for it.
  auto* portrait = ui::findWidgetAs<ui::ImageView>(panel, "Image_12");
  ASSERT_NE(portrait, nullptr);
  portrait->setTouchEnabled(true);
  std::vector<Kind> portraitKinds;
  portrait->addTouchEventListener([&](Ref*, Kind kind) { portraitKinds.push_back(kind); });
  scene->addChild(panel, 2);
  // This point also lies within Panel_inner, which covers x 100..500 and y 100..400, and the
  // portrait must get the touch all the same.
  tap({400, 300});
  EXPECT_EQ(portraitKinds, (std::vector<Kind>{Kind::BEGAN, Kind::ENDED}));
}

TEST_F(WidgetTouchTest, HiddenWidgetsTakeNothing) {
  scene->addChild(panel, 2);
  button->setVisible(false);
  tap({150, 140});
  EXPECT_TRUE(kinds.empty());
  // The button is made visible again so that only its hidden ancestor can explain the silence that
  // follows.
  button->setVisible(true);
  panel->setVisible(false);
  tap({150, 140});
  tap({800, 100});
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(hudKinds.size(), 2u) << "a hidden modal panel blocks nothing";
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveItsWholePanel) {
  scene->addChild(panel, 2, 130);
  // This listener replaces the one from SetUp; if both were kept, each kind would be recorded
  // twice.
  button->addTouchEventListener([this](Ref* sender, Kind kind) {
    kinds.push_back(kind);
    // The panel goes only on the last event of the tap, so BEGAN is delivered while everything is
    // still in place.
    if (kind != Kind::ENDED) return;
    scene->removeChildByTag(130);
    panel = nullptr;  // the last reference but the one kept for the handler
    EXPECT_EQ(static_cast<ui::Widget*>(sender)->getName(), "Button_3");
  });
  tap({150, 140});
  harness.runFrames(1);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BEGAN, Kind::ENDED}));
  EXPECT_EQ(scene->getChildByTag(130), nullptr);
  // With the panel gone, the HUD button hears taps again, which shows that the removal left no
  // blocking listener behind.
  tap({800, 100});
  EXPECT_EQ(hudKinds.size(), 2u);
}

}  // namespace
}  // namespace engine::graphics_test

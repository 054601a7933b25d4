/*
 * Feeds hand-built SDL events to SdlInput::translate and compares the touches and keys it returns
 * with the expected ones, without opening a window. The translator remembers held buttons, fingers
 * and keys, so the calls within a test form a script whose order matters. Expected places are
 * points of the 960 × 540 design area with y up, while SDL gives window positions with y down. The
 * fixture adds a small scene in which the translator looks up the button a key should press. The
 * keyboard stick and the pad's stick are also checked directly, without events.
 */
#include "app/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "app/sdl/gamepad_layout.h"
#include "engine/core/node.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "game/shell/asset_manifest.h"

namespace {

using desktop::InputCommand;
using desktop::InputCommands;
using desktop::KeyInput;
using desktop::SdlInput;
using desktop::TouchInput;
using engine::Vec2;
using Code = engine::EventTouch::EventCode;

// Builds an expected touch for comparing whole command lists with EXPECT_EQ. Diagonal stick places
// involve a square root, so those go through expectNear instead.
TouchInput touch(Code code, int id, Vec2 at) {
  return TouchInput{code, {id, at}};
}

}  // namespace

namespace desktop {
// Readable failures: "touch 0 Began (150, 150)".
void PrintTo(const TouchInput& t, std::ostream* out) {
  *out << "touch " << t.point.id << " " << static_cast<int>(t.code) << " (" << t.point.location.x
       << ", " << t.point.location.y << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must be in the
// namespace of the types they print, not in the unnamed one.
void PrintTo(const KeyInput& k, std::ostream* out) {
  *out << "key " << static_cast<int>(k.code) << (k.pressed ? " down" : " up");
}
}  // namespace desktop

namespace {

// SDL_Event is a union: it is zeroed first, then only the member that belongs to the type is
// filled in. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The motion's button state stays zero even in the middle of a drag, so the drag tests pass only
// if the translator remembers the earlier button press itself.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y down, so the same
// event fits a window of any size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the key code and the repeat flag are set. The scancode and modifiers stay zero, so a
// translation that relied on them would fail here.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// A render view for a window of `width` × `height` showing the 960 × 540 design area.
engine::RefPtr<engine::RenderView> windowView(float width, float height) {
  auto view = engine::RenderView::create("My Game", engine::Size(width, height));
  // ExactFit scales each axis on its own and leaves no borders. A window point therefore becomes x
  // × 960 / width and 540 - y × 540 / height.
  view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
  view->setFrameSize(width, height);
  return view;
}

// Neighbouring floats near 960 are about 0.00006 apart, so the tolerance absorbs several roundings
// but no visible shift.
void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Each case is sent once as a mouse press and once as a finger. In the 1280 × 960 window, (200,
// 693.333) gives x = 200 × 0.75 = 150 and y = 540 - 693.333 × 0.5625 = 150.
TEST(SdlInputTest, WindowPointsBecomeDesignPointsStretchedOnEachAxis) {
  struct Case {
    float windowWidth;
    float windowHeight;
    Vec2 window;  // mouse position, y down
    Vec2 design;  // y up
  };
  const Case cases[] = {
      {960, 540, {0, 0}, {0, 540}},
      {960, 540, {960, 540}, {960, 0}},
      {960, 540, {150, 390}, {150, 150}},
      // 4:3: x scaled by 1280/960, y by 960/540, so the picture is distorted.
      {1280, 960, {640, 480}, {480, 270}},
      {1280, 960, {200, 693.333f}, {150, 150}},
      {1280, 960, {1280, 0}, {960, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.windowWidth << "x" << c.windowHeight << " at ("
                                      << c.window.x << ", " << c.window.y << ")");
    const auto view = windowView(c.windowWidth, c.windowHeight);
    // A new translator for each case, because the mouse button is never released here and would
    // still be held in the next one. The argument is the scene lookup for button keys, which
    // pointer events do without.
    SdlInput input(nullptr);
    const InputCommands down =
        input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(std::lround(c.window.x)),
                                    static_cast<int>(std::lround(c.window.y))),
                        *view);
    // Stops the test unless there is exactly one command, since down[0] is read next.
    ASSERT_EQ(down.size(), 1u);
    const auto& began = std::get<TouchInput>(down[0]);
    EXPECT_EQ(began.code, Code::Began);
    EXPECT_EQ(began.point.id, 0);
    // Mouse positions are whole window points: allow for that rounding.
    EXPECT_NEAR(began.point.location.x, c.design.x, 0.5f);
    // Of these cases only 693.333 is really rounded: 693 gives 540 - 693 × 0.5625 = 150.19, well
    // within half a point.
    EXPECT_NEAR(began.point.location.y, c.design.y, 0.5f);

    // A finger's position is a fraction of the window.
    const InputCommands fingerDown = input.translate(
        finger(SDL_FINGERDOWN, 7, c.window.x / c.windowWidth, c.window.y / c.windowHeight), *view);
    // The mouse still holds touch 0 at this point, so only the finger's place is compared, not its
    // id.
    ASSERT_EQ(fingerDown.size(), 1u);
    expectNear(std::get<TouchInput>(fingerDown[0]).point.location, c.design);
  }
}

// One hover, press, drag and release, in that order. Window y 440 is design y 540 - 440 = 100
// throughout.
TEST(SdlInputTest, TheLeftMouseButtonIsTouchZeroWhileItIsDown) {
  const auto view = windowView(960, 540);
  SdlInput input(nullptr);
  EXPECT_TRUE(input.translate(mouseMotion(10, 10), *view).empty()) << "no button down";
  EXPECT_EQ(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 440), *view),
            InputCommands{touch(Code::Began, 0, {100, 100})});
  EXPECT_EQ(input.translate(mouseMotion(120, 440), *view),
            InputCommands{touch(Code::Moved, 0, {120, 100})});
  // The right button, and the mouse copies SDL makes of fingers, are no touches.
  EXPECT_TRUE(
      input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), *view).empty());
  // The real left button is still down here. If this finger-made release were accepted, touch 0
  // would end early and the real release below would return nothing.
  EXPECT_TRUE(
      input
          .translate(mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                     *view)
          .empty());
  // The touch ends where the button was released, x = 130, not at the last motion's x = 120.
  EXPECT_EQ(input.translate(mouseButton(SDL_MOUSEBUTTONUP, 130, 440), *view),
            InputCommands{touch(Code::Ended, 0, {130, 100})});
  // The release must clear the remembered button, or this hover would count as a drag.
  EXPECT_TRUE(input.translate(mouseMotion(140, 440), *view).empty());
}

// SDL's finger ids can be any number, so they are mapped to small slots. Finger 9001 takes 0 and
// 42 takes 1; once 9001 lifts, 77 takes the free 0 while 42 keeps 1.
TEST(SdlInputTest, FingersGetSmallIdsInTheOrderTheyGoDownAndReuseReleasedOnes) {
  const auto view = windowView(960, 540);
  SdlInput input(nullptr);
  // Uses EXPECT because a fatal ASSERT returns no value and so cannot be used in a lambda that
  // returns an int. The -1 for an empty list matches no expected id.
  const auto idOf = [](const InputCommands& commands) {
    EXPECT_EQ(commands.size(), 1u);
    return commands.empty() ? -1 : std::get<TouchInput>(commands[0]).point.id;
  };
  EXPECT_EQ(idOf(input.translate(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), *view)), 0);
  EXPECT_EQ(idOf(input.translate(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), *view)), 1);
  // The ending touch still carries its id; the slot becomes free only for the next press.
  EXPECT_EQ(idOf(input.translate(finger(SDL_FINGERUP, 9001, 0.1f, 0.1f), *view)), 0);
  EXPECT_EQ(idOf(input.translate(finger(SDL_FINGERDOWN, 77, 0.2f, 0.2f), *view)), 0);
  EXPECT_EQ(idOf(input.translate(finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f), *view)), 1);
  // The mouse takes the smallest id no finger holds.
  EXPECT_EQ(idOf(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), *view)), 2);
  // A finger that is not down moves nothing.
  EXPECT_TRUE(input.translate(finger(SDL_FINGERMOTION, 5, 0.3f, 0.3f), *view).empty());

  // Focus lost, or the app sent to the background: each touch is cancelled.
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  // Both ways of cancelling must give the same result, so each round starts with three touches
  // down: the ones from above for cancelAll, the ones pressed at the end of the round for the
  // background event.
  for (const bool bySystem : {false, true}) {
    SCOPED_TRACE(bySystem ? "background" : "cancelAll");
    InputCommands ends = bySystem ? input.translate(background, *view) : input.cancelAll();
    std::vector<int> ended;
    for (const InputCommand& command : ends) {
      EXPECT_EQ(std::get<TouchInput>(command).code, Code::Cancelled);
      ended.push_back(std::get<TouchInput>(command).point.id);
    }
    // Sorted because the order in which touches are cancelled does not matter to this test, only
    // that each ends exactly once.
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<int>{0, 1, 2}));
    // The first cancel must forget the touches as well as report them, so a second finds nothing.
    EXPECT_TRUE(input.cancelAll().empty());
    // These three get ids 0, 1 and 2 again only if the cancel freed every slot, which the next
    // round checks.
    input.translate(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), *view);
    input.translate(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), *view);
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), *view);
  }
}

// The direction keys hold touch 0 on the joystick (centre (150, 150)), 100 points
// towards the held direction.
TEST(SdlInputTest, DirectionKeysHoldTheJoystickTowardsTheirDirection) {
  // A reach of 100 at 45 degrees is 70.71 on each axis. Adding 100 on both axes would put the
  // touch 141 points from the centre.
  const float d = 100.0f / std::sqrt(2.0f);
  // The keys go down in the listed order. An empty `at` means that the stick has no direction to
  // hold.
  struct Case {
    std::vector<SDL_Keycode> held;
    std::optional<Vec2> at;
  };
  // Opposite keys cancel out: Left with Right gives no target, and Up, Down and Right together
  // leave only Right. Two keys for the same direction, such as Left and A, count once and reach
  // (50, 150), not twice as far.
  const Case cases[] = {
      {{SDLK_RIGHT}, Vec2{250, 150}},
      {{SDLK_a}, Vec2{50, 150}},
      {{SDLK_UP}, Vec2{150, 250}},
      {{SDLK_s}, Vec2{150, 50}},
      {{SDLK_UP, SDLK_RIGHT}, Vec2{150 + d, 150 + d}},
      {{SDLK_w, SDLK_a}, Vec2{150 - d, 150 + d}},
      {{SDLK_DOWN, SDLK_d}, Vec2{150 + d, 150 - d}},
      {{SDLK_s, SDLK_LEFT}, Vec2{150 - d, 150 - d}},
      {{SDLK_LEFT, SDLK_RIGHT}, std::nullopt},
      {{SDLK_LEFT, SDLK_a}, Vec2{50, 150}},
      {{SDLK_UP, SDLK_DOWN, SDLK_RIGHT}, Vec2{250, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "case with " << c.held.size() << " keys, first " << c.held.front());
    desktop::KeyboardStick stick;
    for (SDL_Keycode k : c.held) stick.setKey(k, true);
    // Must stop on a mismatch, because the line below dereferences the target.
    ASSERT_EQ(stick.target().has_value(), c.at.has_value());
    if (c.at) expectNear(*stick.target(), *c.at);
  }
}

// Starting the stick takes two commands, a press at the centre and a move to the target. Later
// changes of direction only move it, and releasing the last direction key ends it.
TEST(SdlInputTest, TheKeyboardStickGoesDownAtTheCentreMovesAndLifts) {
  const auto view = windowView(960, 540);
  SdlInput input(nullptr);
  EXPECT_EQ(input.translate(key(SDL_KEYDOWN, SDLK_RIGHT), *view),
            (InputCommands{touch(Code::Began, 0, {150, 150}), touch(Code::Moved, 0, {250, 150})}));
  EXPECT_TRUE(input.translate(key(SDL_KEYDOWN, SDLK_RIGHT, 1), *view).empty()) << "repeat";
  const InputCommands diagonal = input.translate(key(SDL_KEYDOWN, SDLK_UP), *view);
  ASSERT_EQ(diagonal.size(), 1u);
  EXPECT_EQ(std::get<TouchInput>(diagonal[0]).code, Code::Moved);
  expectNear(std::get<TouchInput>(diagonal[0]).point.location,
             {150 + 100 / std::sqrt(2.0f), 150 + 100 / std::sqrt(2.0f)});
  // Up is still held, so releasing Right swings the stick straight up instead of lifting it.
  EXPECT_EQ(input.translate(key(SDL_KEYUP, SDLK_RIGHT), *view),
            InputCommands{touch(Code::Moved, 0, {150, 250})});
  // The touch lifts at its last place, not back at the centre.
  EXPECT_EQ(input.translate(key(SDL_KEYUP, SDLK_UP), *view),
            InputCommands{touch(Code::Ended, 0, {150, 250})});

  // While the mouse holds touch 0 the keys cannot take it.
  input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500), *view);
  EXPECT_TRUE(input.translate(key(SDL_KEYDOWN, SDLK_LEFT), *view).empty());
  input.translate(mouseButton(SDL_MOUSEBUTTONUP, 500, 500), *view);
  // Left is still held: the next change starts the stick up and to the left.
  const InputCommands upLeft = input.translate(key(SDL_KEYDOWN, SDLK_UP), *view);
  // Two commands show that the mouse's release did not start the stick by itself: had it done so,
  // Up would only have moved it.
  ASSERT_EQ(upLeft.size(), 2u);
  EXPECT_EQ(upLeft[0], InputCommand{touch(Code::Began, 0, {150, 150})});
  expectNear(std::get<TouchInput>(upLeft[1]).point.location,
             {150 - 100 / std::sqrt(2.0f), 150 + 100 / std::sqrt(2.0f)});
}

// A scene with the normal-attack button (tag 112) in a menu, and a HUD whose
// skill button sits inside a panel, as the battle scene has them.
class KeyboardButtonsTest : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test of the fixture, and the Escape test calls it again to
  // get a fresh scene.
  void SetUp() override {
    scene = engine::Scene::create();
    auto menu = engine::Node::create();
    auto attack = engine::Node::create();
    attack->setContentSize({120, 100});
    // With the anchor in the middle, the position (830, 70) is already the button's centre, so the
    // size does not shift the tap.
    attack->setAnchorPoint({0.5f, 0.5f});
    attack->setPosition(830, 70);
    // This button is found by its tag, the two in the HUD by name. None of them is a direct child
    // of the scene, so the lookup has to go deeper.
    menu->addChild(attack, 0, desktop::kAttackButtonTag);
    scene->addChild(menu, 1);

    auto hud = engine::Node::create();
    hud->setPosition(100, 400);
    auto skill = engine::Node::create();
    skill->setName(desktop::kSkillButtonName);
    skill->setContentSize({60, 40});
    skill->setPosition(20, 30);  // lower-left corner at (120, 430) in the scene
    hud->addChild(skill);
    // Without a position of its own it sits at the HUD's origin, so its centre is (100 + 5, 400 +
    // 5) = (105, 405).
    pause = engine::Node::create();
    pause->setName(desktop::kPauseButtonName);
    pause->setContentSize({10, 10});
    hud->addChild(pause);
    scene->addChild(hud, 1);
  }

  engine::RefPtr<engine::Scene> scene;
  engine::RefPtr<engine::Node> pause;
  // This window differs from the design area on purpose: button taps are expected in design
  // points, so they must not be scaled like a mouse position.
  engine::RefPtr<engine::RenderView> view = windowView(1280, 960);
  // The lambda reads the member on each call, so a test that assigns a new scene changes what the
  // keys find without building a new translator.
  SdlInput input{[this] { return static_cast<engine::Node*>(scene.get()); }};
};

// Walking holds touch 0 throughout, so the attack taps must use other ids for both to be down
// together.
TEST_F(KeyboardButtonsTest, JAndSpaceTapTheCentreOfTheAttackButtonWhileWalking) {
  const InputCommands walk = input.translate(key(SDL_KEYDOWN, SDLK_d), *view);
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(input.translate(key(SDL_KEYDOWN, SDLK_j), *view),
            InputCommands{touch(Code::Began, SdlInput::kTapTouchId, {830, 70})});
  // The tap lasts as long as the key is held: it begins on the press and ends on the release, at
  // the same place.
  EXPECT_EQ(input.translate(key(SDL_KEYUP, SDLK_j), *view),
            InputCommands{touch(Code::Ended, SdlInput::kTapTouchId, {830, 70})});
  // Both attack keys at once: two taps with ids of their own, never the joystick's 0.
  const InputCommands space = input.translate(key(SDL_KEYDOWN, SDLK_SPACE), *view);
  const InputCommands j = input.translate(key(SDL_KEYDOWN, SDLK_j), *view);
  ASSERT_EQ(space.size(), 1u);
  ASSERT_EQ(j.size(), 1u);
  // Space gets the usual tap id because J's release above freed it. J comes second while Space is
  // down and has to take another.
  EXPECT_EQ(std::get<TouchInput>(space[0]).point.id, SdlInput::kTapTouchId);
  EXPECT_NE(std::get<TouchInput>(j[0]).point.id, SdlInput::kTapTouchId);
  EXPECT_NE(std::get<TouchInput>(j[0]).point.id, 0);
}

// The skill button's centre adds up its parent's place, its own and half its size: 100 + 20 + 30 =
// 150 and 400 + 30 + 20 = 450.
TEST_F(KeyboardButtonsTest, KAndPTapTheHudButtonsFoundByName) {
  EXPECT_EQ(input.translate(key(SDL_KEYDOWN, SDLK_k), *view),
            InputCommands{touch(Code::Began, SdlInput::kTapTouchId, {150, 450})});
  // Releasing K frees the tap id; with K still down, P would get a different one and the next
  // check would fail.
  input.translate(key(SDL_KEYUP, SDLK_k), *view);
  EXPECT_EQ(input.translate(key(SDL_KEYDOWN, SDLK_p), *view),
            InputCommands{touch(Code::Began, SdlInput::kTapTouchId, {105, 405})});
  input.translate(key(SDL_KEYUP, SDLK_p), *view);

  // A button the player cannot see, or one the scene does not have, is not pressed.
  pause->setVisible(false);
  EXPECT_TRUE(input.translate(key(SDL_KEYDOWN, SDLK_p), *view).empty());
  // No touch began on the press, so the release must not end one either.
  EXPECT_TRUE(input.translate(key(SDL_KEYUP, SDLK_p), *view).empty());
  scene = engine::Scene::create();
  EXPECT_TRUE(input.translate(key(SDL_KEYDOWN, SDLK_k), *view).empty());
}

// The tests send this without announcing a controller first, so translating a button must not
// depend on that.
SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Escape and the pad's B back out one step: the front-most panel's way out,
// else the pause button, else (nothing to press) the Back key.
static_assert(desktop::kBackOutButtonTag == assetManifest::kBackOutButtonTag,
              "the layouts tag their way out as the keys look for it");

// Both sources go through the same steps with one shared translator, so each press is followed by
// its release before the scene changes.
TEST_F(KeyboardButtonsTest, EscapeAndPadBPressTheFrontPanelsWayOutElseThePauseButton) {
  struct Source {
    const char* name;
    SDL_Event down, up;
  };
  const Source sources[] = {{"Escape", key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)},
                            {"pad B", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
                             padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)}};
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    // The previous source left an empty scene behind, so the menu and HUD are built again.
    SetUp();
    // No panel open: the pause button, held while the key is.
    EXPECT_EQ(input.translate(s.down, *view),
              InputCommands{touch(Code::Began, SdlInput::kTapTouchId, {105, 405})});
    EXPECT_EQ(input.translate(s.up, *view),
              InputCommands{touch(Code::Ended, SdlInput::kTapTouchId, {105, 405})});

    // Two panels, the second opened over the first: the front one's way out.
    auto addPanel = [this](Vec2 wayOutAt) {
      // Order 2 places a panel above the menu and HUD at 1. Both panels have the same order, so
      // the one added later is in front.
      auto panel = engine::Node::create();
      auto wayOut = engine::Node::create();
      wayOut->setContentSize({20, 20});
      wayOut->setPosition(wayOutAt);
      panel->addChild(wayOut, 0, desktop::kBackOutButtonTag);
      scene->addChild(panel, 2);
    };
    addPanel({300, 300});
    addPanel({600, 200});
    // The front panel's node has its corner at (600, 200) and is 20 wide and high, so its centre
    // is (610, 210). Choosing the back panel would give (310, 310), and the pause button (105,
    // 405).
    EXPECT_EQ(input.translate(s.down, *view),
              InputCommands{touch(Code::Began, SdlInput::kTapTouchId, {610, 210})});
    EXPECT_EQ(input.translate(s.up, *view),
              InputCommands{touch(Code::Ended, SdlInput::kTapTouchId, {610, 210})});

    // Nothing to press (the title): the Back key, which leaves.
    scene = engine::Scene::create();
    // With no node to tap, the press becomes a key instead, and its release must follow as the
    // same key.
    EXPECT_EQ(input.translate(s.down, *view),
              (InputCommands{KeyInput{engine::KeyCode::Back, true}}));
    EXPECT_EQ(input.translate(s.up, *view),
              (InputCommands{KeyInput{engine::KeyCode::Back, false}}));
  }
}

TEST(SdlInputKeysTest, EscapeBackspaceReturnAndTheCloseButtonAreEngineKeys) {
  const auto view = windowView(960, 540);
  SdlInput input(nullptr);
  // The codes are plain numbers rather than enum names, so the test also fails if the engine's key
  // values are renumbered.
  struct Case {
    SDL_Keycode sym;
    int engineCode;
  };
  // Escape with nothing on screen to press is the Back key too.
  for (const Case& c : {Case{SDLK_ESCAPE, 6}, Case{SDLK_AC_BACK, 6}, Case{SDLK_BACKSPACE, 7},
                        Case{SDLK_RETURN, 10}}) {
    SCOPED_TRACE(c.sym);
    const auto code = static_cast<engine::KeyCode>(c.engineCode);
    EXPECT_EQ(input.translate(key(SDL_KEYDOWN, c.sym), *view),
              (InputCommands{KeyInput{code, true}}));
    EXPECT_EQ(input.translate(key(SDL_KEYUP, c.sym), *view),
              (InputCommands{KeyInput{code, false}}));
  }
  EXPECT_TRUE(input.translate(key(SDL_KEYDOWN, SDLK_q), *view).empty());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Closing the window has no release event, so one SDL_QUIT has to produce both the press and the
  // release.
  EXPECT_EQ(input.translate(quit, *view), (InputCommands{KeyInput{engine::KeyCode::Back, true},
                                                         KeyInput{engine::KeyCode::Back, false}}));
}

// The lean is measured against 32767: (5000, 5000) has length 7071, or 0.216, and gives no target.
// Past the dead zone the reach is 100 whatever the lean, so -32768, one step beyond 32767, still
// lands on x = 50. SDL's y points down, so it is negated.
TEST(GamepadLayoutTest, TheStickHoldsTheJoystickAtItsAngleOutsideTheDeadZone) {
  const struct {
    Sint16 x, y;  // SDL's axes, y down
    std::optional<Vec2> expected;
  } cases[] = {
      {32767, 0, Vec2(250, 150)},
      {-32768, 0, Vec2(50, 150)},
      {0, -32768, Vec2(150, 250)} /* pushed up */,
      {0, 32767, Vec2(150, 50)},
      {23170, 23170, Vec2(150 + 70.71f, 150 - 70.71f)} /* down-right, half travel */,
      {8000, 0, std::nullopt} /* 0.244 of the travel: inside the dead zone */,
      {5000, 5000, std::nullopt},
      {8300, 0, Vec2(250, 150)} /* 0.253: the angle, not the lean, sets the reach */,
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    const auto target = desktop::padStickTarget(c.x, c.y);
    ASSERT_EQ(target.has_value(), c.expected.has_value());
    if (target) expectNear(*target, *c.expected);
  }
}

}  // namespace

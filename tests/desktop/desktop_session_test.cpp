#include "app/sdl/desktop_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sdl/desktop_window.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"
#include "game/battle/battle_constants.h"

namespace {

using engine::Vec2;

// Records what the session tells the application.
class RecordingApplication final : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {
    calls.push_back("background");
    engine::Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    calls.push_back("foreground");
    engine::Director::getInstance()->startAnimation();
  }
  std::vector<std::string> calls;
};

// A hidden window on SDL's offscreen video driver, driven by a session, with
// listeners on the running scene that write down every touch and key.
class DesktopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = desktop::DesktopWindow::open({"provisional", 960, 540, true});
    ASSERT_NE(window, nullptr);
    // The game's own view, as its launch makes it.
    auto view = engine::RenderView::create("My Game");
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
    harness.director().setRenderView(view);
    scene = harness.runEmptyScene();
    auto touches = engine::EventListenerTouchAllAtOnce::create();
    const auto record = [this](const char* what) {
      return [this, what](const std::vector<engine::Touch*>& list, engine::Event*) {
        for (engine::Touch* t : list) heard.push_back({what, t->getId(), t->getLocation()});
      };
    };
    touches->onTouchesBegan = record("began");
    touches->onTouchesMoved = record("moved");
    touches->onTouchesEnded = record("ended");
    touches->onTouchesCancelled = record("cancelled");
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
      released.push_back(static_cast<int>(code));
    };
    auto* dispatcher = harness.director().getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    session = std::make_unique<desktop::DesktopSession>(*window, harness.director(), &app);
  }
  void TearDown() override {
    session.reset();
    harness.director().setRenderer(nullptr);
  }

  SDL_Event windowEvent(Uint8 kind) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->windowId();
    e.window.event = kind;
    return e;
  }
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }

  struct Heard {
    std::string what;
    int id;
    Vec2 at;
  };

  engine::testing::EngineHarness harness;
  RecordingApplication app;
  std::unique_ptr<desktop::DesktopWindow> window;
  engine::Scene* scene = nullptr;
  std::unique_ptr<desktop::DesktopSession> session;
  std::vector<Heard> heard;
  std::vector<int> released;
};

TEST_F(DesktopSessionTest, TheWindowIsTitledAfterTheViewAndARenderedFrameIsPresented) {
  EXPECT_EQ(window->title(), "My Game");
  EXPECT_EQ(harness.director().getRenderer(), window->renderer().get());
  session->runFrame();
  EXPECT_FALSE(window->renderer()->takeFrameDrawn()) << "presented, so nothing is left to show";
}

TEST_F(DesktopSessionTest, AResizedWindowKeepsTouchesOnTheStretchedDesignArea) {
  SDL_SetWindowSize(window->sdlWindow(), 1280, 960);
  session->pumpEvents();
  const engine::Size frame = harness.director().getRenderView()->getFrameSize();
  EXPECT_EQ(frame.width, 1280.0f);
  EXPECT_EQ(frame.height, 960.0f);

  session->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 640, 480));
  session->handleEvent(mouse(SDL_MOUSEMOTION, 200, 960 - 267));
  session->handleEvent(mouse(SDL_MOUSEBUTTONUP, 200, 960 - 267));
  session->runFrame();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].what, "began");
  EXPECT_EQ(heard[0].id, 0);
  EXPECT_NEAR(heard[0].at.x, 480.0f, 1e-3f);
  EXPECT_NEAR(heard[0].at.y, 270.0f, 1e-3f);
  EXPECT_EQ(heard[2].what, "ended");
  EXPECT_NEAR(heard[2].at.x, 150.0f, 1e-3f);
  EXPECT_NEAR(heard[2].at.y, 150.19f, 1e-2f);
}

TEST_F(DesktopSessionTest, ArrowKeysWalkTheJoystickTouch) {
  SDL_Event right{};
  right.type = SDL_KEYDOWN;
  right.key.keysym.sym = SDLK_RIGHT;
  session->handleEvent(right);
  session->runFrame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].what, "began");
  EXPECT_EQ(heard[0].id, 0);
  EXPECT_EQ(heard[0].at, Vec2(150, 150));
  EXPECT_EQ(heard[1].what, "moved");
  EXPECT_EQ(heard[1].at, Vec2(250, 150));
}

TEST_F(DesktopSessionTest, TheCloseButtonIsTheBackKeyAndASecondCloseQuits) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  session->handleEvent(quit);
  EXPECT_FALSE(session->quitRequested());
  session->runFrame();
  EXPECT_EQ(released, std::vector<int>{6});

  session->handleEvent(quit);
  EXPECT_TRUE(session->quitRequested());
  session->run();  // returns at once
  EXPECT_EQ(released, std::vector<int>{6}) << "the second close is no key";
}

TEST_F(DesktopSessionTest, ASignalIsTheBackKeyAndTheRunEndsAnywayWhenTheGameStays) {
  // The scene hears the back key and stays, as the loading screen does.
  int asked = 0;
  std::uint64_t frames = 0;
  session->setEndRequests([&asked] { return asked; });
  session->setBeforeFrame([&](desktop::DesktopSession&, std::uint64_t frame) {
    frames = frame;
    if (frame == 3) asked = 1;
    return frame < 100'000;  // a safety net only
  });
  session->run();
  EXPECT_EQ(released, std::vector<int>{6});
  EXPECT_TRUE(session->quitRequested());
  EXPECT_GT(frames, 4u) << "the game had its time to leave";

  // A second signal: the end at once, no key.
  session.reset();
  session = std::make_unique<desktop::DesktopSession>(*window, harness.director(), &app);
  released.clear();
  asked = 0;
  session->setEndRequests([&asked] { return asked; });
  session->setBeforeFrame([&](desktop::DesktopSession&, std::uint64_t frame) {
    frames = frame;
    if (frame == 3) asked = 2;
    return frame < 100'000;
  });
  session->run();
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(frames, 3u);
}

TEST_F(DesktopSessionTest, MinimisingSendsTheGameToTheBackgroundAndCancelsHeldTouches) {
  session->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  session->runFrame();
  session->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  session->handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN));
  EXPECT_TRUE(session->inBackground());
  EXPECT_EQ(app.calls, std::vector<std::string>{"background"});
  const std::uint64_t frames = harness.director().getTotalFrames();
  session->runFrame();
  EXPECT_EQ(harness.director().getTotalFrames(), frames) << "the frame loop is stopped";

  session->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  session->handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN));
  EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
  session->runFrame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].what, "cancelled") << "the mouse held down when the window went away";
}

// A game controller that SDL makes up (no device needed), plugged into the
// running session. SDL maps a virtual controller's axes and buttons in
// SDL_GameControllerAxis and SDL_GameControllerButton order.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(DesktopSessionTest, AGamepadPlaysThroughTheGamesOwnControlsAndCanBeUnplugged) {
  auto attack = engine::Node::create();
  attack->setContentSize({120, 100});
  attack->setAnchorPoint({0.5f, 0.5f});
  attack->setPosition(830, 70);
  scene->addChild(attack, 0, kAttackButtonTag);
  const auto step = [this] {
    SDL_JoystickUpdate();
    session->pumpEvents();
    session->runFrame();
  };

  // The test's hidden window never has the focus, without which SDL drops
  // what controllers do (as it should for a player in another window).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  step();
  ASSERT_EQ(session->gamepadCount(), 1u) << "plugged in while the game runs";

  // Pushed up and to the right, 30° above the horizontal (the pad's y runs
  // down): the touch sits 100 points from the joystick's centre at 30°.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 28377);   // cos 30° of full travel
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -16384);  // sin 30°, upwards
  step();
  // Each axis is an event of its own: down at the centre, then the knob follows.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front().what, "began");
  EXPECT_EQ(heard.front().id, 0);
  EXPECT_EQ(heard.front().at, Vec2(150, 150));
  EXPECT_EQ(heard.back().what, "moved");
  EXPECT_NEAR(heard.back().at.x, 150 + 86.60f, 0.05f);
  EXPECT_NEAR(heard.back().at.y, 150 + 50.00f, 0.05f);

  // A attacks while the stick walks: a touch of its own on the button's centre.
  std::size_t seen = heard.size();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  step();
  ASSERT_EQ(heard.size(), seen + 1);
  EXPECT_EQ(heard.back().what, "began");
  EXPECT_NE(heard.back().id, 0);
  EXPECT_EQ(heard.back().at, Vec2(830, 70));

  // Inside the dead zone the stick lets go.
  seen = heard.size();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);
  step();
  ASSERT_GE(heard.size(), seen + 1);
  EXPECT_EQ(heard.back().what, "ended");
  EXPECT_EQ(heard.back().id, 0);

  // B is the Back key.
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  step();
  pad.button(SDL_CONTROLLER_BUTTON_B, false);
  step();
  EXPECT_EQ(released, std::vector<int>{6});

  // The d-pad walks too.
  seen = heard.size();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  step();
  ASSERT_EQ(heard.size(), seen + 2);
  EXPECT_EQ(heard.back().at, Vec2(50, 150));

  // Unplugged with A and the d-pad still down: both are lifted.
  seen = heard.size();
  pad.unplug();
  step();
  EXPECT_EQ(session->gamepadCount(), 0u);
  ASSERT_EQ(heard.size(), seen + 2);
  EXPECT_EQ(heard[seen].what, "ended");
  EXPECT_EQ(heard[seen + 1].what, "ended");
}

}  // namespace

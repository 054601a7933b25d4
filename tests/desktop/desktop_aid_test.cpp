// The session carries an aid beside the game: it hears keys first, acts
// before each frame and draws over each picture.
#include "app/sdl/desktop_aid.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/sdl/desktop_session.h"
#include "app/sdl/desktop_window.h"
#include "engine/core/draw_list.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"

namespace {

// Takes Escape for itself; counts what the session asks of it.
class CountingAid final : public desktop::DesktopAid {
 public:
  bool keyDown(SDL_Keycode key) override {
    keys.push_back(key);
    return key == SDLK_ESCAPE;
  }
  // A touch of its own each frame, which the session hands the game.
  desktop::InputCommands beforeFrame() override {
    ++framesBefore;
    return {desktop::TouchInput{engine::EventTouch::EventCode::Began,
                                engine::TouchPoint{40 + framesBefore, engine::Vec2(10.0f, 20.0f)}}};
  }
  void drawOver(engine::DrawList&) override { ++drawn; }
  std::vector<SDL_Keycode> keys;
  int framesBefore = 0;
  int drawn = 0;
};

SDL_Event keyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(DesktopAid, HearsKeysFirstActsBeforeEachFrameAndDrawsOverIt) {
  engine::testing::EngineHarness harness;
  auto window = desktop::DesktopWindow::open({"aid", 960, 540, true});
  ASSERT_NE(window, nullptr);
  auto view = engine::RenderView::create("My Game");
  view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::ExactFit);
  harness.director().setRenderView(view);
  engine::Scene* scene = harness.runEmptyScene();
  std::vector<int> released;
  auto keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [&released](engine::KeyCode code, engine::Event*) {
    released.push_back(static_cast<int>(code));
  };
  harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
  std::vector<int> touched;
  auto touches = engine::EventListenerTouchAllAtOnce::create();
  touches->onTouchesBegan = [&touched](const std::vector<engine::Touch*>& list, engine::Event*) {
    for (engine::Touch* t : list) touched.push_back(t->getId());
  };
  harness.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);

  CountingAid aid;
  {
    desktop::DesktopSession session(*window, harness.director(), nullptr);
    session.setAid(&aid);
    session.runFrame();
    EXPECT_EQ(aid.framesBefore, 1);
    EXPECT_EQ(aid.drawn, 1);
    // Its input reaches the game in the frame it was given for.
    EXPECT_EQ(touched, std::vector<int>{41});

    // Escape is the aid's: the game never hears its Back key. Return is not.
    session.handleEvent(keyDown(SDLK_ESCAPE));
    session.handleEvent(keyDown(SDLK_RETURN));
    SDL_Event returnUp = keyDown(SDLK_RETURN);
    returnUp.type = SDL_KEYUP;
    session.handleEvent(returnUp);
    session.runFrame();
    EXPECT_EQ(aid.keys, (std::vector<SDL_Keycode>{SDLK_ESCAPE, SDLK_RETURN}));
    EXPECT_EQ(released, (std::vector<int>{static_cast<int>(engine::KeyCode::Enter)}));
    EXPECT_EQ(aid.framesBefore, 2);

    // A repeat of a held key is no new press.
    SDL_Event repeat = keyDown(SDLK_F1);
    repeat.key.repeat = 1;
    session.handleEvent(repeat);
    EXPECT_EQ(aid.keys.size(), 2u);

    session.setAid(nullptr);
    session.runFrame();
    EXPECT_EQ(aid.framesBefore, 2);
    EXPECT_EQ(aid.drawn, 2);
    EXPECT_EQ(touched, (std::vector<int>{41, 42}));
  }
  harness.director().setRenderer(nullptr);
}

}  // namespace

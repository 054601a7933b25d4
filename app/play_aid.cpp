#include "app/play_aid.h"

#include <utility>

#include "app/overlay/outline_pen.h"

namespace {

// The "AUTO" mark: in the HUD's top band, between the add-coins and the
// music buttons, over no control and above where the hero and its bars walk.
constexpr engine::Vec2 kMarkOrigin{612.0f, 504.0f};
constexpr float kMarkHeight = 22.0f;
constexpr engine::Color4B kMarkColour{255, 230, 40, 255};
constexpr float kMarkWidth = 3.0f;

}  // namespace

GamePlayAid::GamePlayAid(std::uint64_t seed)
    : player_(seed, [this](engine::EventTouch::EventCode code, int id, engine::Vec2 at) {
        touches_.push_back(desktop::TouchInput{code, engine::TouchPoint{id, at}});
      }) {}

bool GamePlayAid::keyDown(SDL_Keycode key) {
  if (key == SDLK_F1) {
    shapes_ = !shapes_;
    if (!shapes_) overlay_.stop();
    return true;
  }
  if (key == SDLK_F2) {
    autoplay_ = !autoplay_;
    if (!autoplay_) player_.letGo();
    return true;
  }
  return false;
}

desktop::InputCommands GamePlayAid::beforeFrame() {
  if (autoplay_) player_.beforeFrame();
  if (shapes_) overlay_.watch();
  return std::exchange(touches_, {});
}

void GamePlayAid::drawOver(engine::DrawList& list) {
  if (shapes_) overlay_.draw(list);
  if (autoplay_)
    overlay::OutlinePen{kMarkColour, kMarkWidth}.text(list, "AUTO", kMarkOrigin, kMarkHeight);
}

#pragma once

#include <cstdint>

#include "app/autoplay/auto_player.h"
#include "app/overlay/shape_overlay.h"
#include "app/sdl/desktop_aid.h"

/// The desktop game's two aids for the person at the keyboard:
///
/// - F1 shows or hides the collision shapes over the frame (ShapeOverlay);
/// - F2 switches the automatic player on or off; while it plays, "AUTO"
///   shows at the top, between the add-coins and the music buttons.
///
/// Both start off. Switching the player off lifts its fingers.
class GamePlayAid final : public desktop::DesktopAid {
 public:
  /// The automatic player's wandering is drawn from `seed`.
  explicit GamePlayAid(std::uint64_t seed);

  bool keyDown(SDL_Keycode key) override;
  desktop::InputCommands beforeFrame() override;
  void drawOver(engine::DrawList& list) override;

  bool autoplayOn() const { return autoplay_; }
  bool shapesOn() const { return shapes_; }

 private:
  // What the player touched since the last frame, handed to the session.
  desktop::InputCommands touches_;
  autoplay::AutoPlayer player_;
  overlay::ShapeOverlay overlay_;
  bool autoplay_ = false;
  bool shapes_ = false;
};
